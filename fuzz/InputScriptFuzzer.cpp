// A replay or bot script given with --input: every fault an InputScriptError
// naming the file, and what loads holds events in order of time.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "game/session/InputScript.hpp"
#include "platform/log/Log.hpp"
#include "support/Scratch.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Platform::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = LurkwoodFuzz::Scratch::Write("script.json", data, size);
    Lurkwood::Session::InputScript script;
    try {
        script = Lurkwood::Session::InputScript::Load(file);
    } catch (const Lurkwood::Session::InputScriptError&) {
        return 0;
    }
    double last = 0;
    for (const auto& event : script.Events()) {
        // A time that is not a finite number, or goes back, would stall or
        // reorder a replay.
        if (!std::isfinite(event.t) || event.t < last) std::abort();
        last = event.t;
        if (event.joystick &&
            (!std::isfinite(event.joystick->x) || !std::isfinite(event.joystick->y)))
            std::abort();
    }
    return 0;
}
