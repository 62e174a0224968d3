// The ragdoll level played headless from a script, as `lurkwood --level
// levels/Test_Ragdoll` plays it: the joystick walks the figure. (Grabbing and
// dragging are shown on the figure itself, in RagdollPlayerTest.)
#include <gtest/gtest.h>

#include <algorithm>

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

TEST_F(RagdollLevelTest, TheJoystickWalksTheFigureFromItsFirstMove) {
    // The figure starts at z = -6 facing the first crate at z = -3: toward
    // it, a stand, and back the way it came.
    const auto r = Play("levels/Test_Ragdoll",
                        R"([{"t": 0.5, "joystick": [0, 1]}, {"t": 0.8, "joystick": [0, 0]},
                            {"t": 2.5, "joystick": [0, -1]}, {"t": 3.5, "joystick": [0, 0]}])",
                        5);
    EXPECT_EQ(r.outcome, "none");
    EXPECT_EQ(r.endedBy, Lurkwood::Session::EndReason::TimeLimit);
    EXPECT_NEAR(TimeOf(r, GameState::PlayerPhase), 0.5, 0.02) << "play starts with the first move";
    ASSERT_TRUE(r.player);
    EXPECT_LT(r.player->z, -7.5f) << "walked back past its start";
    EXPECT_GT(r.player->y, 0.7f) << "on its feet";
}

}  // namespace
}  // namespace GameViewsTests
