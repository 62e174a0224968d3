#pragma once
// Writes down a play as an input script that replays it headless frame for
// frame: from the level's first frame on, the real seconds of every frame
// the engine stepped, the joystick direction the game read whenever it
// changed and each in-level button pressed, at the level time of the frame
// that saw them. The boot is not written down: it waits on services that
// answer in wall-clock time, and a replay boots at its own pace.
// Whatever steered (keys, mouse, a finger, a gamepad, another script), the
// replay feeds what the game got.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "game/session/InputScript.hpp"
#include "platform/math/Math.hpp"
#include "platform/scene/Engine.hpp"

namespace Lurkwood::Session {

class InputRecorder {
public:
    // `levelTime` is the script clock: none until the level's first frame.
    InputRecorder(Platform::Engine& engine, std::function<std::optional<double>()> levelTime);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // What was recorded up to the last frame, with the seed the run's
    // engine drew from.
    InputScript Script(std::uint64_t seed) const;
    std::size_t Frames() const { return frameTimes.size(); }

private:
    void Record();

    Platform::Engine& engine;
    std::function<std::optional<double>()> levelTime;
    std::vector<ScriptEvent> events;
    std::vector<float> frameTimes;
    Platform::Vector2 joystick{0, 0};
};

}  // namespace Lurkwood::Session
