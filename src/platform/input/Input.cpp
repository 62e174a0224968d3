/*
 * Fetches the running engine's input state anew on every call.
 */
#include "platform/input/Input.hpp"

#include "platform/scene/Engine.hpp"

namespace Platform {

InputState& Input::Current() {
    return Engine::Get().Input();
}

}  // namespace Platform
