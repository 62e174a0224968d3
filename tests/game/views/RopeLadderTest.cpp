// A ladder tied by a rope to a crate is towed by its body along the route, so
// the rope can hold it back: the shipped Test_RopeLadder is Test_Ladder with
// such a rope. With slack to spare the ladder is set up and climbed; on a
// short rope it is held back, fixed where it stopped after five seconds, and
// the pursuer gets only as far as that leaves it.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "game/views/Enemy.hpp"
#include "game/views/Ladder.hpp"
#include "game/views/ShippedLevelFixture.hpp"

namespace {

using GameViewsTests::Child;
using GameViewsTests::kMoveThenDone;
using Lurkwood::Session::TurnRoute;
using Lurkwood::Views::Enemy;
using Lurkwood::Views::GameState;
using Lurkwood::Views::Ladder;

class RopeLadderTest : public GameViewsTests::ShippedLevelTest {};

TEST_F(RopeLadderTest, SlackRopeLetsTheLadderBeSetUpAndClimbed) {
    const auto r = Play("levels/Test_RopeLadder", kMoveThenDone, 40);
    ASSERT_EQ(r.turns.size(), 1u);
    EXPECT_EQ(r.turns[0].route, TurnRoute::Ladder);
    EXPECT_EQ(r.turns[0].ladder, "Ladder 1");
    EXPECT_EQ(r.turns[0].placeholder, "Spot north");
    EXPECT_EQ(r.outcome, "lost");
    ASSERT_TRUE(r.outcomeTime.has_value());
    EXPECT_LT(*r.outcomeTime - TimeOf(r, GameState::EnemyPhase),
              Ladder::kRopeCarryTimeoutSeconds + Enemy::kMoveTimeoutSeconds);
    EXPECT_FALSE(log.Contains(Platform::LogLevel::Info, "held back by its rope"));
}

TEST_F(RopeLadderTest, ShortRopeHoldsTheLadderBackAndTheCarryGivesUpAfterFiveSeconds) {
    const auto r = PlayVariant(
        "levels/Test_RopeLadder",
        [](nlohmann::json& children) {
            Child(children, "Tow rope")["override"]["Rope"]["restLength"] = 3;
        },
        kMoveThenDone, 40);
    ASSERT_EQ(r.turns.size(), 1u);
    EXPECT_EQ(r.turns[0].route, TurnRoute::Ladder);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Info,
                             "Ladder 1 held back by its rope: it stays where it stopped"));
    // The ladder stands short of the wall, so the climb leads nowhere.
    EXPECT_EQ(r.outcome, "win");
    ASSERT_TRUE(r.outcomeTime.has_value());
    EXPECT_GT(*r.outcomeTime - TimeOf(r, GameState::EnemyPhase), Ladder::kRopeCarryTimeoutSeconds);
}

}  // namespace
