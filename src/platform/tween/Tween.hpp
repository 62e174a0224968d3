#pragma once
// One running interpolation. A tween belongs to a target (any object; kill and
// "is tweening" questions go by target). It waits its delay, captures its start
// value, then drives the value to its end over its duration on the scaled or
// the real clock. It starts counting on the frame after it was created.
// Kill(false) stops it where it is; Kill(true) or Complete() jumps to the end
// value and calls the completion callback. A tween whose target object is
// destroyed dies silently.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/scene/Object.hpp"
#include "platform/time/Routine.hpp"
#include "platform/tween/Ease.hpp"

namespace Platform {

class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;

    Tween& SetEase(Ease value) {
        ease = value;
        return *this;
    }
    Tween& SetDelay(float seconds) {
        delay = seconds;
        return *this;
    }
    // Real time: unaffected by the time scale (pauses, slow motion).
    Tween& SetRealtime(bool value = true) {
        realtime = value;
        return *this;
    }
    Tween& OnComplete(std::function<void()> callback) {
        onComplete = std::move(callback);
        return *this;
    }

    // Neither finished nor killed, and not paused.
    bool IsPlaying() const { return !finished && !killed && !paused; }
    // Neither finished nor killed.
    bool IsActive() const { return !finished && !killed; }
    bool IsComplete() const { return finished; }
    void Pause() { paused = true; }
    void Play() { paused = false; }
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    float Duration() const { return duration; }
    float Delay() const { return delay; }
    Ease GetEase() const { return ease; }
    bool Realtime() const { return realtime; }
    const void* Target() const { return target; }
    // For routines: co_await tween->WaitForCompletion();
    WaitUntil WaitForCompletion() {
        auto self = shared_from_this();
        return WaitUntil{[self] { return !self->IsActive(); }};
    }

    // Advances by this frame's time; returns false once the tween is over.
    bool Advance(float scaledDelta, float realDelta);
    std::uint64_t createdFrame = 0;

protected:
    Tween(const void* target, std::weak_ptr<LifeToken> targetToken, float duration)
        : target(target),
          targetToken(std::move(targetToken)),
          hasToken(!this->targetToken.expired()),
          duration(duration) {}
    // Called once when the delay has passed, before the first Apply.
    virtual void CaptureStart() = 0;
    // Sets the value for an eased progress (may overshoot [0, 1]) at linear progress t.
    virtual void Apply(float eased, float t) = 0;

private:
    bool TargetAlive() const;
    void Finish(bool callComplete);

    const void* target;
    std::weak_ptr<LifeToken> targetToken;
    bool hasToken = false;
    float duration;
    float delay = 0;
    double elapsed = 0;  // double: float sums of frame times fall short of round numbers
    Ease ease = Ease::Linear;
    bool realtime = false;
    bool started = false;
    bool finished = false;
    bool killed = false;
    bool paused = false;
    std::function<void()> onComplete;

    friend class TweenManager;
};

using TweenPtr = std::shared_ptr<Tween>;

// A tween over a value reached through a getter and a setter.
template <class V>
class ValueTween final : public Tween {
public:
    using Getter = std::function<V()>;
    using Setter = std::function<void(const V&)>;
    using Mix = std::function<V(const V& from, const V& to, float eased, float t)>;

    ValueTween(const void* target, std::weak_ptr<LifeToken> token, Getter get, Setter set, V end,
               float duration, Mix mix)
        : Tween(target, std::move(token), duration),
          get(std::move(get)),
          set(std::move(set)),
          end(end),
          mix(std::move(mix)) {}

    // Starts from `value` instead of the current one, and shows it at once.
    ValueTween& From(const V& value) {
        start = value;
        fromSet = true;
        set(value);
        return *this;
    }
    const V& EndValue() const { return end; }

protected:
    void CaptureStart() override {
        if (!fromSet) start = get();
    }
    void Apply(float eased, float t) override { set(mix(start, end, eased, t)); }

private:
    Getter get;
    Setter set;
    V start{};
    V end;
    Mix mix;
    bool fromSet = false;
};

template <class V>
using ValueTweenPtr = std::shared_ptr<ValueTween<V>>;

}  // namespace Platform
