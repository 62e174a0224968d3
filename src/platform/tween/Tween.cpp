/*
 * Steps one tween from its delay to its end value. Advance and Kill(true) go the same way: check
 * the target, capture the start once, apply a value, then Finish. Once finished or killed is set,
 * both return without touching the value.
 */
#include "platform/tween/Tween.hpp"

#include <algorithm>

namespace Platform {

bool Tween::TargetAlive() const {
    // Without a token the target counts as alive, so whoever owns it must kill the tween before
    // destroying it.
    if (!hasToken) return true;
    const auto t = targetToken.lock();
    return t && t->alive;
}

void Tween::Kill(bool complete) {
    if (finished || killed) return;
    if (complete) {
        if (!TargetAlive()) {
            killed = true;
            return;
        }
        if (!started) {
            started = true;
            CaptureStart();
        }
        Apply(Evaluate(ease, 1.0f), 1.0f);
        Finish(true);
        return;
    }
    killed = true;
}

void Tween::Finish(bool callComplete) {
    finished = true;
    if (callComplete && onComplete) {
        // The callback may start new tweens on the same target; keep ours alive.
        auto keep = shared_from_this();
        auto callback = std::move(onComplete);
        onComplete = nullptr;
        callback();
    }
}

bool Tween::Advance(float scaledDelta, float realDelta) {
    if (finished || killed) return false;
    if (!TargetAlive()) {
        killed = true;
        return false;
    }
    if (paused) return true;
    elapsed += realtime ? realDelta : scaledDelta;
    constexpr double kTolerance = 1e-6;
    if (elapsed + kTolerance < delay) return true;
    if (!started) {
        started = true;
        CaptureStart();
    }
    // Time past the delay carries over: delay 0.1 and elapsed 0.25 leave 0.15. The tolerance lets
    // a sum of 0.4999995 complete a duration of 0.5 in this frame.
    const double active = elapsed - delay + kTolerance;
    const float t = duration <= 0 || active >= duration
                        ? 1.0f
                        : static_cast<float>(std::max(active - kTolerance, 0.0) / duration);
    Apply(Evaluate(ease, t), t);
    if (t >= 1.0f) {
        Finish(true);
        return false;
    }
    return true;
}

}  // namespace Platform
