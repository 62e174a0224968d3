#include "framework/core/Timer.hpp"

#include "framework/core/Runner.hpp"
#include "platform/time/Time.hpp"

namespace Vantoril::GameCore {

Timer::Timer(float duration, std::function<void()> callback)
    : Duration(duration), Remaining(duration), callback(std::move(callback)) {}

Timer::~Timer() {
    // The routine reads this timer; it must not outlive it.
    Stop();
}

void Timer::Count() {
    // One routine per timer: a second would count twice as fast, and the
    // destructor stops only the routine it knows of.
    Stop();
    paused = false;
    routine = Runner::Instance()->StartRoutine(CountDown());
}

Platform::Routine Timer::CountDown() {
    while (Remaining > 0) {
        if (!paused) {
            Remaining -= Platform::Time::DeltaTime();
            OnChanged.Raise(*this);
        }
        co_await Platform::NextFrame{};
    }
    OnTimeUp.Raise(*this);
    if (callback) callback();
}

void Timer::Stop() {
    if (!Runner::IsExist() || !routine.IsRunning()) return;
    Runner::Instance()->StopRoutine(routine);
}

}  // namespace Vantoril::GameCore
