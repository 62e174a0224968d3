#pragma once
#include <vector>

#include "platform/tween/Tween.hpp"

namespace Platform {

// Advances every tween once per frame, in creation order.
class TweenManager {
public:
    TweenPtr Add(TweenPtr tween);
    // The tween phase of a frame.
    void Update(float scaledDelta, float realDelta);
    // Kills every tween of `target`; returns how many.
    int Kill(const void* target, bool complete = false);
    bool IsTweening(const void* target) const;
    std::size_t Count() const;
    void KillAll();

private:
    std::vector<TweenPtr> tweens;
    int updating = 0;
};

}  // namespace Platform
