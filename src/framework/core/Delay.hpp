#pragma once
#include <functional>

#include "platform/scene/Component.hpp"
#include "platform/time/Routine.hpp"

namespace Vantoril::Utils {

// Calls `callback` once after `time` seconds (real time when `realtime`,
// otherwise game time), on a routine owned by `component`: if its object is
// destroyed or deactivated first, the callback never comes.
Platform::RoutineHandle Delay(Platform::Component& component, float time, bool realtime,
                              std::function<void()> callback);

}  // namespace Vantoril::Utils
