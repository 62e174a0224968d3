#pragma once
// Scenario tests that play the shipped levels from scripted input, each run
// with a data directory of its own.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "game/session/LevelRunFixture.hpp"
#include "game/views/GameState.hpp"
#include "support/ShippedAssetsCopy.hpp"

namespace GameViewsTests {

// A tiny move starts the countdown; Done at one second ends the player phase.
inline constexpr const char* kMoveThenDone =
    R"([{"t": 0.0, "joystick": [0.3, 0]}, {"t": 0.2, "joystick": [0, 0]},
        {"t": 1.0, "press": "done"}])";

// The events of a stored script under assets/solutions ("1-02",
// "2-02.trap-1"), as a JSON array; with `doneAt`, its Done press moves
// there, and with a negative `doneAt` it goes, leaving the countdown to
// run out.
inline std::string StoredScript(const std::string& name, std::optional<double> doneAt = {}) {
    const auto file = std::filesystem::path(LURKWOOD_ASSET_DIR) / "solutions" / (name + ".json");
    std::ifstream in(file);
    if (!in) throw std::runtime_error("no script " + file.string());
    nlohmann::json events = nlohmann::json::parse(in)["events"];
    if (!doneAt) return events.dump();
    nlohmann::json moves = nlohmann::json::array();
    for (const auto& event : events)
        if (!event.contains("press")) moves.push_back(event);
    if (*doneAt >= 0) moves.push_back({{"t", *doneAt}, {"press", "done"}});
    return moves.dump();
}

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
        if (!std::filesystem::exists(root)) Testing::CopyShippedAssets(root);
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
