// A replay or bot script given with --input: every fault an InputScriptError
// naming the file, and what loads holds events in order of time.
#include <cmath>

#include "game/session/InputScript.hpp"
#include "platform/log/Log.hpp"
#include "targets/FuzzTargets.hpp"
#include "targets/Scratch.hpp"

namespace LurkwoodFuzz {

void InputScript(Input input) {
    Platform::Log::SetConsoleEnabled(false);
    const auto file = Scratch::Write("script.json", input);
    Lurkwood::Session::InputScript script;
    try {
        script = Lurkwood::Session::InputScript::Load(file);
    } catch (const Lurkwood::Session::InputScriptError&) {
        return;
    }
    double last = 0;
    for (const auto& event : script.Events()) {
        // A time that is not a finite number, or goes back, would stall or
        // reorder a replay.
        Expect(std::isfinite(event.t) && event.t >= last, "an event time out of order");
        last = event.t;
        if (event.joystick)
            Expect(std::isfinite(event.joystick->x) && std::isfinite(event.joystick->y),
                   "a joystick value that is not a finite number");
    }
}

}  // namespace LurkwoodFuzz
