/*
 * Holds the tweens and steps them from Update. Completion callbacks run inside that loop and may
 * add or kill tweens, so ended ones can stay in the list until the outermost Update is done; the
 * queries therefore test IsActive, not mere presence.
 */
#include "platform/tween/TweenManager.hpp"

#include <algorithm>

#include "platform/scene/Engine.hpp"

namespace Platform {

TweenPtr TweenManager::Add(TweenPtr tween) {
    // Update compares this stamp with the current frame, so a new tween is not charged with time
    // from before it existed.
    if (Engine* e = Engine::Current()) tween->createdFrame = e->Clock().frameCount;
    tweens.push_back(tween);
    return tween;
}

void TweenManager::Update(float scaledDelta, float realDelta) {
    const std::uint64_t frame = Engine::Get().Clock().frameCount;
    ++updating;
    // Completion callbacks may add tweens: those start counting next frame.
    for (std::size_t i = 0; i < tweens.size(); ++i) {
        // The copy keeps the tween alive even if its callback makes the list reallocate or clears
        // it.
        TweenPtr tween = tweens[i];
        if (tween->createdFrame == frame) continue;
        tween->Advance(scaledDelta, realDelta);
    }
    --updating;
    if (updating == 0) std::erase_if(tweens, [](const TweenPtr& t) { return !t->IsActive(); });
}

int TweenManager::Kill(const void* target, bool complete) {
    int count = 0;
    // Snapshot: completing one may start another on the same target, which survives.
    const auto snapshot = tweens;
    for (const auto& tween : snapshot) {
        if (tween->Target() != target || !tween->IsActive()) continue;
        tween->Kill(complete);
        ++count;
    }
    // During an Update, erasing would shift entries under its index and make it skip a tween.
    if (updating == 0) std::erase_if(tweens, [](const TweenPtr& t) { return !t->IsActive(); });
    return count;
}

// A paused tween still counts, because IsActive ignores the pause.
bool TweenManager::IsTweening(const void* target) const {
    return std::any_of(tweens.begin(), tweens.end(), [target](const TweenPtr& t) {
        return t->Target() == target && t->IsActive();
    });
}

std::size_t TweenManager::Count() const {
    return static_cast<std::size_t>(std::count_if(tweens.begin(), tweens.end(),
                                                  [](const TweenPtr& t) { return t->IsActive(); }));
}

void TweenManager::KillAll() {
    for (auto& t : tweens) t->Kill(false);
    tweens.clear();
}

}  // namespace Platform
