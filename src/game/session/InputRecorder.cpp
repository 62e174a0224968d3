#include "game/session/InputRecorder.hpp"

#include "platform/input/Input.hpp"

namespace Lurkwood::Session {

InputRecorder::InputRecorder(Platform::Engine& engine) : engine(engine) {
    engine.OnInput += Platform::Listener<>(this, "InputRecorder", [this] { Record(); });
}

InputRecorder::~InputRecorder() {
    engine.OnInput.RemoveOwner(this);
}

InputScript InputRecorder::Script() const {
    return InputScript(events, frameTimes);
}

void InputRecorder::Record() {
    const auto& clock = engine.Clock();
    // The level's time as the script player counts it: from this first frame.
    if (!started) {
        started = true;
        firstFrameGameTime = clock.gameTime;
    }
    const double t = clock.gameTime - firstFrameGameTime;
    frameTimes.push_back(clock.unscaledDeltaTime);
    const Platform::Vector2 now = Platform::Input::Joystick();
    if (now != joystick) {
        joystick = now;
        ScriptEvent event;
        event.t = t;
        event.joystick = now;
        events.push_back(std::move(event));
    }
    for (const auto press : InputScript::KnownPresses())
        if (Platform::Input::WasPressed(press)) {
            ScriptEvent event;
            event.t = t;
            event.press = std::string(press);
            events.push_back(std::move(event));
        }
}

}  // namespace Lurkwood::Session
