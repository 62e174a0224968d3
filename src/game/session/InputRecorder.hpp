#pragma once
// Writes down a play as an input script that replays it headless frame for
// frame: every frame's real seconds, the joystick direction the game read
// whenever it changed, and each in-level button pressed, at the level time
// of the frame that saw it. Whatever steered (keys, mouse, a finger, a
// gamepad, another script), the replay feeds what the game got.
//
// Make it after the engine's input state (Platform::Input::Current()): its
// input hook then reads the frame's input after the state has applied it.
#include "game/session/InputScript.hpp"
#include "platform/math/Math.hpp"
#include "platform/scene/Engine.hpp"

namespace Lurkwood::Session {

class InputRecorder {
public:
    explicit InputRecorder(Platform::Engine& engine);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // What was recorded up to the last frame.
    InputScript Script() const;
    std::size_t Frames() const { return frameTimes.size(); }

private:
    void Record();

    Platform::Engine& engine;
    std::vector<ScriptEvent> events;
    std::vector<float> frameTimes;
    Platform::Vector2 joystick{0, 0};
    bool started = false;
    double firstFrameGameTime = 0;
};

}  // namespace Lurkwood::Session
