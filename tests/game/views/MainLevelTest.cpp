// The level flow of an ordinary level, played from scripted input over the
// shipped assets: the first move starts the countdown, Done or time-up ends
// the player phase, and with every pursuer's turn over the level is won with
// stars from the time that was left.
#include <gtest/gtest.h>

#include "game/views/ShippedLevelFixture.hpp"

namespace {

using Lurkwood::Views::GameState;

class MainLevelTest : public GameViewsTests::ShippedLevelTest {
protected:
    Lurkwood::Session::RunResult Play(const std::string& events, double maxSeconds = 60) {
        return ShippedLevelTest::Play("1-01", events, maxSeconds);
    }
};

TEST_F(MainLevelTest, DoneEndsThePlayerPhaseAndTheWinKeepsTheTimeLeft) {
    const auto r = Play(R"([{"t": 0.5, "joystick": [0, 1]}, {"t": 1.5, "joystick": [0, 0]},
                            {"t": 3.0, "press": "done"}])");
    EXPECT_EQ(r.outcome, "win");
    EXPECT_NEAR(TimeOf(r, GameState::PlayerPhase), 0.5, 1e-5);
    EXPECT_NEAR(TimeOf(r, GameState::EnemyPhase), 3.0, 1e-5);
    ASSERT_TRUE(r.remainingTime.has_value());
    EXPECT_NEAR(*r.remainingTime, 30.0 - 2.5, 0.02);  // the countdown began at the first move
    EXPECT_EQ(r.stars, 3);
    EXPECT_EQ(r.stored["star_0"]["value"], 3);
    ASSERT_TRUE(r.player.has_value());
    EXPECT_GT(r.player->z, -6.0f + 4.0f);  // walked forward for a second at 5 m/s
    // The controls report the start when the first move starts the phase.
    ASSERT_FALSE(r.analytics.empty());
    EXPECT_EQ(r.analytics.front().moment, "OnLevelStart");
    EXPECT_NEAR(r.analytics.front().t, 0.5, 1e-5);
}

TEST_F(MainLevelTest, WithoutAMoveTheLevelWaitsAndDoneChangesNothing) {
    const auto r = Play(R"([{"t": 1.0, "press": "done"}])", 10);
    EXPECT_EQ(r.outcome, "none");
    ASSERT_EQ(r.states.size(), 1u);
    EXPECT_EQ(r.states[0].state, GameState::Loading);
    EXPECT_FALSE(r.stored.contains("star_0"));
}

TEST_F(MainLevelTest, CountdownRunningOutWinsWithNoStarsLeft) {
    const auto r = Play(R"([{"t": 0.0, "joystick": [0.3, 0]}, {"t": 0.2, "joystick": [0, 0]}])");
    EXPECT_EQ(r.outcome, "win");
    EXPECT_NEAR(TimeOf(r, GameState::EnemyPhase), 30.0, 0.05);
    EXPECT_LE(*r.remainingTime, 0.0f);
    EXPECT_EQ(r.stars, 0);
    EXPECT_EQ(r.stored["star_0"]["value"], 0);  // won once, with nothing to show for it
}

}  // namespace
