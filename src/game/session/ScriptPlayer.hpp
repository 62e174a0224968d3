#pragma once
// Plays an input script into the engine's input at the scripted times. Level
// time is game time from the level's first frame (the first step after the
// player was made), and an event is fed in the first frame whose level time
// reaches its t.
//
// Make it before anything touches Platform::Input on that engine: its input
// hook then runs ahead of the input state's, so what it feeds is seen by the
// very frame the event is due in, not one frame later.
#include <cstddef>

#include "game/session/InputScript.hpp"
#include "platform/scene/Engine.hpp"

namespace Lurkwood::Session {

class ScriptPlayer {
public:
    ScriptPlayer(Platform::Engine& engine, InputScript script);
    ~ScriptPlayer();
    ScriptPlayer(const ScriptPlayer&) = delete;
    ScriptPlayer& operator=(const ScriptPlayer&) = delete;

    bool Started() const { return started; }
    // Level time of the current frame; 0 before the first.
    double LevelTime() const;
    std::size_t FedCount() const { return next; }

private:
    void Feed();

    Platform::Engine& engine;
    InputScript script;
    std::size_t next = 0;
    bool started = false;
    double firstFrameGameTime = 0;
};

}  // namespace Lurkwood::Session
