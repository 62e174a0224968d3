// A ladder tied by a rope to a crate is towed by its body along the route, so
// the rope can hold it back: the shipped Test_RopeLadder is Test_Ladder with
// such a rope. With slack to spare the ladder is set up and climbed; on a
// short rope it is held back, fixed where it stopped after five seconds, and
// is no way up.
#include <gtest/gtest.h>

#include <ostream>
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

// Wherever a carry leaves the ladder, its way up counts only if it stands
// set up against a climbable wall. A rope of 5.4 holds it back askew, about
// 1.1 short of the climbable wall it points at; the wall made ordinary, even
// the slack rope's ladder set up at its spot leads nowhere.
struct RopeHeldCase {
    const char* name;
    double restLength;
    bool wallClimbable;
    bool heldBack;
    const char* outcome;
};

void PrintTo(const RopeHeldCase& c, std::ostream* os) {
    *os << c.name;
}

class RopeHeldLadderTest : public GameViewsTests::ShippedLevelTest,
                           public ::testing::WithParamInterface<RopeHeldCase> {};

TEST_P(RopeHeldLadderTest, IsAWayUpOnlyWhereItStandsAgainstAClimbableWall) {
    const RopeHeldCase& c = GetParam();
    const auto r = PlayVariant(
        "levels/Test_RopeLadder",
        [&c](nlohmann::json& children) {
            Child(children, "Tow rope")["override"]["Rope"]["restLength"] = c.restLength;
            if (!c.wallClimbable) Child(children, "Climb wall")["layer"] = "Default";
        },
        kMoveThenDone, 40);
    ASSERT_EQ(r.turns.size(), 1u);
    EXPECT_EQ(r.turns[0].route, TurnRoute::Ladder);
    EXPECT_EQ(log.Contains(Platform::LogLevel::Info,
                           "Ladder 1 held back by its rope: it stays where it stopped"),
              c.heldBack);
    const bool wayUp = std::string(c.outcome) == "lost";
    EXPECT_EQ(log.Contains(Platform::LogLevel::Info,
                           "Ladder 1 stands against no climbable wall: no way up"),
              !wayUp);
    EXPECT_EQ(r.outcome, c.outcome);
}

INSTANTIATE_TEST_SUITE_P(
    Ropes, RopeHeldLadderTest,
    ::testing::Values(RopeHeldCase{"SetUpAgainstTheClimbableWall", 9, true, false, "lost"},
                      RopeHeldCase{"SetUpAgainstAnOrdinaryWall", 9, false, false, "win"},
                      RopeHeldCase{"HeldBackPointingAtTheClimbableWall", 5.4, true, true, "win"},
                      RopeHeldCase{"HeldBackPointingAtAnOrdinaryWall", 5.4, false, true, "win"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
