#pragma once
// Writes down a play as an input script that replays it headless frame for
// frame: from the level's first frame on, the real seconds of every frame
// the engine stepped, the joystick direction the game read whenever it
// changed, each in-level button pressed and each interface button that
// acted (by its object name), at the level time of the frame that saw them;
// and the real seconds of the launch's frames before the level's first.
// Whatever steered (keys, mouse, a finger, a gamepad, another script), the
// replay feeds what the game got. The buttons of the advertising network's
// own screen are left out: what they did is the network's to tell (its
// recorded timeline), and a replay has no such screen.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "game/session/InputScript.hpp"
#include "platform/math/Math.hpp"
#include "platform/scene/Engine.hpp"

namespace Platform {
class Button;
class UiSystem;
}  // namespace Platform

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
    void RecordClick(Platform::Button& button);

    Platform::Engine& engine;
    Platform::UiSystem* ui;
    std::function<std::optional<double>()> levelTime;
    std::vector<ScriptEvent> events;
    std::vector<float> frameTimes;
    std::vector<float> bootFrameTimes;
    Platform::Vector2 joystick{0, 0};
};

}  // namespace Lurkwood::Session
