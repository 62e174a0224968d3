#pragma once
// Carries work from other threads onto the main thread: Enqueue from any
// thread; every frame the oldest queued action runs, at most one per frame.
// Take Instance() on the main thread before handing it to other threads.
#include <deque>
#include <functional>
#include <mutex>

#include "framework/core/Singletons.hpp"

namespace Vantoril::GameCore {

class MainThreadRunner final : public Singletons::PersistentSingleton<MainThreadRunner> {
public:
    void Enqueue(std::function<void()> action);
    std::size_t Pending() const;

    void Update() override;

private:
    // Re-entrant: an action may enqueue more (they run on later frames).
    mutable std::recursive_mutex lock;
    std::deque<std::function<void()>> queue;
};

}  // namespace Vantoril::GameCore
