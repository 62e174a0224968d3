#pragma once
// Scenario tests that play the shipped levels from scripted input, each run
// with a data directory of its own.
#include <string>

#include "game/session/LevelRunFixture.hpp"
#include "game/views/GameState.hpp"

namespace GameViewsTests {

// A tiny move starts the countdown; Done at one second ends the player phase.
inline constexpr const char* kMoveThenDone =
    R"([{"t": 0.0, "joystick": [0.3, 0]}, {"t": 0.2, "joystick": [0, 0]},
        {"t": 1.0, "press": "done"}])";

class ShippedLevelTest : public GameSessionTests::LevelRunTest {
protected:
    Lurkwood::Session::RunResult Play(const std::string& level, const std::string& events,
                                      double maxSeconds) {
        auto options = Options(level, events);
        options.assetRoot = LURKWOOD_ASSET_DIR;
        options.maxSeconds = maxSeconds;
        return Lurkwood::Session::RunLevel(options);
    }
    // Level time of the first frame in that state, -1 when it never came.
    static double TimeOf(const Lurkwood::Session::RunResult& r, Lurkwood::Views::GameState state) {
        for (const auto& change : r.states)
            if (change.state == state) return change.t;
        return -1;
    }
};

}  // namespace GameViewsTests
