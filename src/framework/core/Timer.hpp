#pragma once
// A countdown in seconds of scaled game time, run as a routine on the
// persistent Runner. Time-up comes one frame after the frame in which
// Remaining first reached zero or below: OnTimeUp, then the callback.
#include <functional>

#include "platform/scene/Event.hpp"
#include "platform/time/Routine.hpp"

namespace Vantoril::GameCore {

class Timer {
public:
    Timer(float duration, std::function<void()> callback);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    Platform::Event<Timer&> OnChanged;  // after every frame in which the countdown went down
    Platform::Event<Timer&> OnTimeUp;   // once, when the countdown has run out

    const float Duration;
    float Remaining;  // not clamped: usually a little below zero at time-up

    // Starts counting; the first step runs at once. Counting again goes on
    // from Remaining in place of the running countdown.
    void Count();
    // Ends the countdown for good, without OnTimeUp or the callback.
    void Stop();
    void Pause() { paused = true; }
    void Resume() { paused = false; }
    bool IsPaused() const { return paused; }

private:
    Platform::Routine CountDown();

    std::function<void()> callback;
    Platform::RoutineHandle routine;
    bool paused = true;
};

}  // namespace Vantoril::GameCore
