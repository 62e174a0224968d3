// The ragdoll level played headless from a script, as `lurkwood --level
// levels/Test_Ragdoll` plays it: the joystick walks the figure. (Grabbing and
// dragging are shown on the figure itself, in RagdollPlayerTest.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ShippedLevelFixture.hpp"
#include "game/session/LevelRun.hpp"

namespace GameViewsTests {
namespace {

using Lurkwood::Views::GameState;

class RagdollLevelTest : public ShippedLevelTest {};

TEST_F(RagdollLevelTest, IsListedWithTheTestLevels) {
    const auto ids = Lurkwood::Session::ListLevels(LURKWOOD_ASSET_DIR);
    EXPECT_NE(std::find(ids.begin(), ids.end(), "levels/Test_Ragdoll"), ids.end());
}

TEST_F(RagdollLevelTest, TheJoystickWalksTheFigureAndDoneWinsWithTheTimeLeft) {
    // The figure starts at z = -6 facing the first crate at z = -3: toward
    // it, a stand, back the way it came, and Done.
    const auto r = Play("levels/Test_Ragdoll",
                        R"([{"t": 0.5, "joystick": [0, 1]}, {"t": 0.8, "joystick": [0, 0]},
                            {"t": 2.5, "joystick": [0, -1]}, {"t": 3.5, "joystick": [0, 0]},
                            {"t": 4.5, "press": "done"}])",
                        20);
    EXPECT_NEAR(TimeOf(r, GameState::PlayerPhase), 0.5, 0.02) << "play starts with the first move";
    EXPECT_NEAR(TimeOf(r, GameState::Ended), 4.5, 0.02);
    EXPECT_EQ(r.outcome, "win");
    ASSERT_TRUE(r.remainingTime);
    EXPECT_NEAR(*r.remainingTime, 30 - 4.0, 0.1) << "the loose record's 30 s, less the play";
    ASSERT_TRUE(r.player);
    EXPECT_LT(r.player->z, -7.5f) << "walked back past its start";
    EXPECT_GT(r.player->y, 0.7f) << "on its feet";
}

TEST_F(RagdollLevelTest, TheCountdownsEndStopsTheFigureAndWins) {
    const auto r =
        Play("levels/Test_Ragdoll",
             R"([{"t": 0.5, "joystick": [1, 0]}, {"t": 29.0, "joystick": [-1, 0]}])", 40);
    EXPECT_NEAR(TimeOf(r, GameState::Ended), 30.5, 0.05);
    EXPECT_EQ(r.outcome, "win");
    EXPECT_EQ(r.stars, 0);
    ASSERT_TRUE(r.player);
    // Walking west from the east wall from 29 s, it stops at the end (30.5 s)
    // instead of going on to the west wall.
    EXPECT_GT(r.player->x, -4.0f);
    EXPECT_LT(r.player->x, 7.0f);
}

}  // namespace
}  // namespace GameViewsTests
