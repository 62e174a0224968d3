/*
 * Listens to the engine's end of frame and to the interface's button presses, and turns both into
 * script events and frame times. The levelTime clock divides the recording: while it has no value,
 * frames count as launch frames and clicks are dropped; after that, frames and events go into the
 * play itself. Script copies what has been gathered so far, so it can be called while recording
 * goes on.
 */
#include "game/session/InputRecorder.hpp"

#include <fmt/format.h>

#include "framework/ads/StandInAdScreen.hpp"
#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/UiSystem.hpp"

namespace Lurkwood::Session {

// At the end of the frame the input state still shows what this frame read,
// whichever order the input phase ran its feeders in.
InputRecorder::InputRecorder(Platform::Engine& engine,
                             std::function<std::optional<double>()> levelTime)
    : engine(engine), ui(Platform::UiSystem::Current()), levelTime(std::move(levelTime)) {
    engine.OnEndOfFrame += Platform::Listener<>(this, "InputRecorder", [this] { Record(); });
    if (ui)
        ui->OnButtonPressed += Platform::Listener<Platform::Button&>(
            this, "InputRecorder", [this](Platform::Button& button) { RecordClick(button); });
}

InputRecorder::~InputRecorder() {
    // Both listeners capture this object, so they must be gone before it is. The engine and the
    // interface have to outlive the recorder for these calls to be valid.
    engine.OnEndOfFrame.RemoveOwner(this);
    if (ui) ui->OnButtonPressed.RemoveOwner(this);
}

InputScript InputRecorder::Script(std::uint64_t seed) const {
    InputScript script(events, frameTimes, seed);
    script.SetBootFrameTimes(bootFrameTimes);
    return script;
}

void InputRecorder::RecordClick(Platform::Button& button) {
    const auto t = levelTime();
    if (!t) return;
    if (button.GetComponentInParent<Vantoril::AdsSystem::StandInAdScreen>(true)) return;
    const std::string& name = button.gameObject().Name();
    // A replay clicks the topmost reachable button of that name.
    if (ui->FindButton(name) != &button)
        Platform::Log::Warning(fmt::format(
            "recording: the button '{}' pressed at t={:.3f} is not the one a click by its name "
            "reaches; the replay may press another",
            name, *t));
    ScriptEvent event;
    event.t = *t;
    event.click = name;
    events.push_back(std::move(event));
}

void InputRecorder::Record() {
    const auto t = levelTime();
    if (!t) {
        // Unscaled time is the real length of the frame, whatever time scale the game has set.
        bootFrameTimes.push_back(engine.Clock().unscaledDeltaTime);
        return;
    }
    frameTimes.push_back(engine.Clock().unscaledDeltaTime);
    const Platform::Vector2 now = Platform::Input::Joystick();
    // Only changes are written: a stick pushed to (1, 0) and held for a hundred frames gives one
    // event, and its release gives another. The remembered direction starts at (0, 0), so a stick
    // at rest from the beginning writes nothing.
    if (now != joystick) {
        joystick = now;
        ScriptEvent event;
        event.t = *t;
        event.joystick = now;
        events.push_back(std::move(event));
    }
    // Asks after the same names that InputScript::Parse accepts, so a recorded press can be read
    // back.
    for (const auto press : InputScript::KnownPresses())
        if (Platform::Input::WasPressed(press)) {
            ScriptEvent event;
            event.t = *t;
            event.press = std::string(press);
            events.push_back(std::move(event));
        }
}

}  // namespace Lurkwood::Session
