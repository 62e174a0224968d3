// The pursuers' turns, played from scripted input over the shipped assets
// (the test levels outside the catalogue), and the reachability test behind
// the choice between a direct and a partial route.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "game/views/Enemy.hpp"
#include "game/views/ShippedLevelFixture.hpp"

namespace {

using GameViewsTests::kMoveThenDone;
using Lurkwood::Session::TurnRoute;
using Lurkwood::Views::Enemy;
using Lurkwood::Views::GameState;
using Platform::NavMeshPath;
using Platform::NavMeshPathStatus;
using Platform::Vector3;

class PursuerTest : public GameViewsTests::ShippedLevelTest {
protected:
    Lurkwood::Session::RunResult Play(const std::string& level, const std::string& events,
                                      double maxSeconds = 20) {
        return ShippedLevelTest::Play(level, events, maxSeconds);
    }
};

TEST_F(PursuerTest, TestLevelsArePlayableOutsideTheCatalogue) {
    const auto ids = Lurkwood::Session::ListLevels(LURKWOOD_ASSET_DIR);
    for (const char* id : {"levels/Test_Open", "levels/Test_Blocked"})
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
}

TEST_F(PursuerTest, OpenWayFirstPursuerTouchesThePlayerAndTheSecondGetsNoTurn) {
    const auto r = Play("levels/Test_Open", kMoveThenDone);
    EXPECT_EQ(r.outcome, "lost");
    EXPECT_EQ(r.stars, 0);
    ASSERT_EQ(r.turns.size(), 1u);
    EXPECT_EQ(r.turns[0].pursuer, "Pursuer 1");
    EXPECT_EQ(r.turns[0].route, TurnRoute::Direct);
    EXPECT_TRUE(r.turns[0].ladder.empty());

    const double phase = TimeOf(r, GameState::EnemyPhase);
    EXPECT_NEAR(phase, 1.0, 1e-5);
    ASSERT_TRUE(r.outcomeTime.has_value());
    // About 12 m at 10 m/s: the touch ends the walk, well before the timeout.
    EXPECT_GT(*r.outcomeTime - phase, 0.5);
    EXPECT_LT(*r.outcomeTime - phase, 2.5);
    ASSERT_FALSE(r.states.empty());
    EXPECT_EQ(r.states.back().state, GameState::Ended);
    EXPECT_FALSE(r.stored.contains("star_0"));
}

TEST_F(PursuerTest, PlayerInsideAPursuersReachCountsOnlyFromItsTurnOn) {
    // Walk from (0, -6) onto Pursuer 1 at (-3, 6) and stand there; the touch
    // during the player phase does nothing, the pursuer's turn then ends the
    // level at once.
    const auto r = Play("levels/Test_Open",
                        R"([{"t": 0.0, "joystick": [-0.243, 0.970]},
                            {"t": 2.45, "joystick": [0, 0]}, {"t": 4.0, "press": "done"}])");
    ASSERT_TRUE(r.player.has_value());
    EXPECT_NEAR(r.player->x, -3.0f, 0.6f);
    EXPECT_NEAR(r.player->z, 6.0f, 0.6f);
    const double phase = TimeOf(r, GameState::EnemyPhase);
    EXPECT_NEAR(phase, 4.0, 1e-5);  // the player phase ran its course
    EXPECT_EQ(r.outcome, "lost");
    ASSERT_EQ(r.turns.size(), 1u);
    EXPECT_EQ(r.turns[0].pursuer, "Pursuer 1");
    EXPECT_EQ(r.turns[0].route, TurnRoute::Direct);
    ASSERT_TRUE(r.outcomeTime.has_value());
    EXPECT_LT(*r.outcomeTime - phase, 0.3);
}

TEST_F(PursuerTest, WalledInPlayerEveryPursuerGoesPartwayAndTheLevelIsWon) {
    const auto r = Play("levels/Test_Blocked", kMoveThenDone);
    EXPECT_EQ(r.outcome, "win");
    ASSERT_EQ(r.turns.size(), 2u);
    EXPECT_EQ(r.turns[0].pursuer, "Pursuer 1");
    EXPECT_EQ(r.turns[1].pursuer, "Pursuer 2");
    for (const auto& turn : r.turns) EXPECT_EQ(turn.route, TurnRoute::Partial) << turn.pursuer;

    // The stars come from the countdown left when Done was pressed.
    ASSERT_TRUE(r.remainingTime.has_value());
    EXPECT_NEAR(*r.remainingTime, 30.0 - 1.0, 0.02);
    EXPECT_EQ(r.stars, 3);
    const double phase = TimeOf(r, GameState::EnemyPhase);
    ASSERT_TRUE(r.outcomeTime.has_value());
    // Both walked their partial routes (some 9 m each at 10 m/s) in turn.
    EXPECT_GT(*r.outcomeTime - phase, 1.2);
    EXPECT_LT(*r.outcomeTime - phase, Enemy::kMoveTimeoutSeconds);
    ASSERT_TRUE(r.player.has_value());
    EXPECT_NEAR(r.player->z, -6.0f, 1.0f);  // still in its pen
}

struct ReachCase {
    const char* name;
    NavMeshPathStatus status;
    std::vector<Vector3> corners;
    bool reaches;
};

void PrintTo(const ReachCase& c, std::ostream* os) {
    *os << c.name;
}

class EnemyReachTest : public ::testing::TestWithParam<ReachCase> {};

TEST_P(EnemyReachTest, RouteEndAgainstTheTarget) {
    const ReachCase& c = GetParam();
    NavMeshPath path;
    path.status = c.status;
    path.corners = c.corners;
    EXPECT_EQ(Enemy::Reaches({5, 1, 5}, path), c.reaches);
}

// The target is (5, 1, 5); every route starts at the origin.
INSTANTIATE_TEST_SUITE_P(
    Reachability, EnemyReachTest,
    ::testing::Values(
        ReachCase{"EndsAtTheTarget", NavMeshPathStatus::PathComplete, {{0, 0, 0}, {5, 1, 5}}, true},
        ReachCase{
            "EndsAboveTheTarget", NavMeshPathStatus::PathComplete, {{0, 0, 0}, {5, 3, 5}}, true},
        ReachCase{
            "EndsSlightlyBelow", NavMeshPathStatus::PathComplete, {{0, 0, 0}, {5, 0.6f, 5}}, true},
        ReachCase{
            "EndsTooFarBelow", NavMeshPathStatus::PathComplete, {{0, 0, 0}, {5, 0.4f, 5}}, false},
        ReachCase{
            "EndsJustBesideIt", NavMeshPathStatus::PathComplete, {{0, 0, 0}, {5.09f, 1, 5}}, true},
        ReachCase{"EndsJustTooFarAside",
                  NavMeshPathStatus::PathComplete,
                  {{0, 0, 0}, {5, 1, 5.11f}},
                  false},
        ReachCase{"DiagonalMissAddsUp",
                  NavMeshPathStatus::PathComplete,
                  {{0, 0, 0}, {5.08f, 1, 5.08f}},
                  false},
        ReachCase{"PartialEvenAtTheTarget",
                  NavMeshPathStatus::PathPartial,
                  {{0, 0, 0}, {5, 1, 5}},
                  false},
        ReachCase{"Invalid", NavMeshPathStatus::PathInvalid, {}, false},
        ReachCase{"CompleteWithoutCorners", NavMeshPathStatus::PathComplete, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
