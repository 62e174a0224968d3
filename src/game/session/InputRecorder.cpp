#include "game/session/InputRecorder.hpp"

#include "platform/input/Input.hpp"

namespace Lurkwood::Session {

// At the end of the frame the input state still shows what this frame read,
// whichever order the input phase ran its feeders in.
InputRecorder::InputRecorder(Platform::Engine& engine,
                             std::function<std::optional<double>()> levelTime)
    : engine(engine), levelTime(std::move(levelTime)) {
    engine.OnEndOfFrame += Platform::Listener<>(this, "InputRecorder", [this] { Record(); });
}

InputRecorder::~InputRecorder() {
    engine.OnEndOfFrame.RemoveOwner(this);
}

InputScript InputRecorder::Script(std::uint64_t seed) const {
    return InputScript(events, frameTimes, seed);
}

void InputRecorder::Record() {
    const auto t = levelTime();
    if (!t) return;
    frameTimes.push_back(engine.Clock().unscaledDeltaTime);
    const Platform::Vector2 now = Platform::Input::Joystick();
    if (now != joystick) {
        joystick = now;
        ScriptEvent event;
        event.t = *t;
        event.joystick = now;
        events.push_back(std::move(event));
    }
    for (const auto press : InputScript::KnownPresses())
        if (Platform::Input::WasPressed(press)) {
            ScriptEvent event;
            event.t = *t;
            event.press = std::string(press);
            events.push_back(std::move(event));
        }
}

}  // namespace Lurkwood::Session
