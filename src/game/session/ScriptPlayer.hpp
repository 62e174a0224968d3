#pragma once
// Plays an input script into the engine's input at the scripted times. Level
// time is game time from the level's first frame: the first frame whose
// input phase finds `levelReady` true (without it, the first frame after the
// player was made). An event is fed in the first frame whose level time
// reaches its t, and that very frame sees it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/session/InputScript.hpp"
#include "platform/scene/Engine.hpp"

namespace Lurkwood::Session {

class ScriptPlayer {
public:
    ScriptPlayer(Platform::Engine& engine, InputScript script,
                 std::function<bool()> levelReady = {});
    ~ScriptPlayer();
    ScriptPlayer(const ScriptPlayer&) = delete;
    ScriptPlayer& operator=(const ScriptPlayer&) = delete;

    bool Started() const { return started; }
    // Level time of the current frame; 0 before the first.
    double LevelTime() const;
    // Frames since the level's first, that one included.
    std::uint64_t LevelFrames() const;
    std::size_t FedCount() const { return next; }
    // Every event has been fed.
    bool Through() const { return next == script.Events().size(); }

    // Clicks that found no reachable button, in script order.
    struct Miss {
        double t;
        std::string button;
    };
    const std::vector<Miss>& Misses() const { return misses; }

private:
    void Feed();
    void Click(const ScriptEvent& event);

    Platform::Engine& engine;
    InputScript script;
    std::function<bool()> levelReady;
    std::size_t next = 0;
    std::uint64_t firstFrame = 0;
    bool started = false;
    double firstFrameGameTime = 0;
    std::vector<Miss> misses;
};

}  // namespace Lurkwood::Session
