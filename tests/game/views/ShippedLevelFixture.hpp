#pragma once
// Scenario tests that play the shipped levels from scripted input, each run
// with a data directory of its own.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "game/session/LevelRunFixture.hpp"
#include "game/views/GameState.hpp"

namespace GameViewsTests {

// A tiny move starts the countdown; Done at one second ends the player phase.
inline constexpr const char* kMoveThenDone =
    R"([{"t": 0.0, "joystick": [0.3, 0]}, {"t": 0.2, "joystick": [0, 0]},
        {"t": 1.0, "press": "done"}])";

// The scripts that finish each shipped tutorial. Joystick y walks north (+z)
// under the shipped camera rig, at 5 units a second at full tilt.
//   tut_1_1: north-west into area 1, then east along z = 0 into area 2.
//   tut_1_2, tut_3_1: a step north brings the crate (A) into reach; standing
//            still grabs it; walking south drags it into the spot behind.
//   tut_2_1: north into area 1 by the climbing wall, then south-east into
//            area 2.
//   tut_3_2: north into the spot.
inline constexpr const char* kTut11 =
    R"([{"t": 0.0, "joystick": [-0.6, 0.8]}, {"t": 1.0, "joystick": [0, 0]},
    {"t": 1.5, "joystick": [1, 0]}, {"t": 2.7, "joystick": [0, 0]}])";
inline constexpr const char* kGrabAndDragSouth = R"([{"t": 0.0, "joystick": [0, 1]},
    {"t": 0.3, "joystick": [0, 0]}, {"t": 1.2, "joystick": [0, -1]},
    {"t": 2.4, "joystick": [0, 0]}])";
inline constexpr const char* kTut21 =
    R"([{"t": 0.0, "joystick": [0, 1]}, {"t": 0.6, "joystick": [0, 0]},
    {"t": 1.0, "joystick": [0.8, -0.6]}, {"t": 2.0, "joystick": [0, 0]}])";
inline constexpr const char* kTut32 =
    R"([{"t": 0.0, "joystick": [0, 1]}, {"t": 1.2, "joystick": [0, 0]}])";

// The named child of a level's "children" array.
inline nlohmann::json& Child(nlohmann::json& children, const std::string& name) {
    for (auto& child : children)
        if (child.value("name", "") == name) return child;
    throw std::runtime_error("no child " + name);
}

inline void Remove(nlohmann::json& children, const std::string& name) {
    children.erase(
        std::remove_if(children.begin(), children.end(),
                       [&](const nlohmann::json& c) { return c.value("name", "") == name; }),
        children.end());
}

class ShippedLevelTest : public GameSessionTests::LevelRunTest {
protected:
    Lurkwood::Session::RunResult Play(const std::string& level, const std::string& events,
                                      double maxSeconds) {
        auto options = Options(level, events);
        options.assetRoot = LURKWOOD_ASSET_DIR;
        options.maxSeconds = maxSeconds;
        return Lurkwood::Session::RunLevel(options);
    }
    // Plays `level` with its children changed by `edit`, written as a new
    // level next to a copy of the shipped assets.
    Lurkwood::Session::RunResult PlayVariant(const std::string& level,
                                             const std::function<void(nlohmann::json&)>& edit,
                                             const std::string& events, double maxSeconds) {
        const std::filesystem::path root = dir / "assets";
        if (!std::filesystem::exists(root))
            std::filesystem::copy(LURKWOOD_ASSET_DIR, root,
                                  std::filesystem::copy_options::recursive);
        // Level files may carry comments.
        nlohmann::json authored =
            nlohmann::json::parse(std::ifstream(root / (level + ".json")), nullptr, true, true);
        edit(authored["children"]);
        const std::string variant = level + "_Variant";
        std::ofstream(root / (variant + ".json")) << authored.dump(2);
        auto options = Options(variant, events);
        options.assetRoot = root;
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
