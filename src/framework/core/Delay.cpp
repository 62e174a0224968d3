/*
 * Runs a callback after a wait, as a coroutine that suspends on the chosen clock; an empty
 * callback leaves just the wait.
 */
#include "framework/core/Delay.hpp"

namespace Vantoril::Utils {

namespace {
// Parameters are taken by value because the coroutine outlives the call that passes them.
Platform::Routine DelayRoutine(float time, bool realtime, std::function<void()> callback) {
    if (realtime)
        co_await Platform::WaitRealtime{time};
    else
        co_await Platform::WaitSeconds{time};
    if (callback) callback();
}
}  // namespace

Platform::RoutineHandle Delay(Platform::Component& component, float time, bool realtime,
                              std::function<void()> callback) {
    return component.StartRoutine(DelayRoutine(time, realtime, std::move(callback)));
}

}  // namespace Vantoril::Utils
