// The shipped in-level controls, played headless by name: Done is there only
// once the player has moved, and clicking it starts the pursuers' turn then.
#include <gtest/gtest.h>

#include "game/views/ShippedLevelFixture.hpp"

namespace GameUiTests {
namespace {

using Lurkwood::Views::GameState;

class ShippedControlsTest : public GameViewsTests::ShippedLevelTest {};

TEST_F(ShippedControlsTest, DoneClickedByNameEndsThePlayerPhaseOnlyAfterTheFirstMove) {
    const auto result = Play("1-02", R"([
        {"t": 0.05, "click": "DoneBtn"},
        {"t": 0.1, "joystick": [0, 1]}, {"t": 0.6, "joystick": [0, 0]},
        {"t": 1.5, "click": "DoneBtn"}])",
                             12);
    double enemyPhase = -1;
    for (const auto& change : result.states)
        if (change.state == GameState::EnemyPhase) enemyPhase = change.t;
    EXPECT_NEAR(enemyPhase, 1.5, 0.05) << "the second click";
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error,
                             "script click at t=0.050: no button 'DoneBtn' a pointer can reach"))
        << "the first, before any move, finds no Done button";
}

}  // namespace
}  // namespace GameUiTests
