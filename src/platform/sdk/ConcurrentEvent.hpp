#pragma once
// An event that outside services raise from their own threads. Subscribing
// and unsubscribing build a new list and swap it in whole, so they are safe
// from any thread; a raise walks the list it found when it started, without
// holding anything, so a subscriber may subscribe or raise in turn. Listener
// identity is the one of Platform::Listener: (owner, handler).
//
// The swap is guarded by a short lock rather than an atomic shared pointer:
// the standard library's atomic shared pointer is invisible to the thread
// sanitizer, which would then flag every raise.
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/scene/Event.hpp"

namespace Platform {

template <class... Args>
class ConcurrentEvent {
public:
    using ListenerType = Listener<Args...>;

    ConcurrentEvent() = default;
    ConcurrentEvent(const ConcurrentEvent&) = delete;
    ConcurrentEvent& operator=(const ConcurrentEvent&) = delete;

    ConcurrentEvent& operator+=(ListenerType listener) {
        Update([&](List& list) { list.push_back(listener); });
        return *this;
    }
    // Removes the most recent equal subscription.
    ConcurrentEvent& operator-=(const ListenerType& listener) {
        Update([&](List& list) {
            for (auto it = list.rbegin(); it != list.rend(); ++it)
                if (*it == listener) {
                    list.erase(std::next(it).base());
                    return;
                }
        });
        return *this;
    }
    void RemoveOwner(const void* owner) {
        Update([owner](List& list) {
            std::erase_if(list, [owner](const ListenerType& l) { return l.Id().Owner() == owner; });
        });
    }
    void Clear() {
        Update([](List& list) { list.clear(); });
    }
    std::size_t Count() const { return Snapshot()->size(); }

    // Calls the subscribers in subscription order; nothing when there are none.
    template <class... CallArgs>
    void Raise(CallArgs&&... args) const {
        const auto snapshot = Snapshot();
        for (const auto& l : *snapshot)
            if (l) l(args...);
    }

private:
    using List = std::vector<ListenerType>;

    std::shared_ptr<const List> Snapshot() const {
        std::lock_guard guard(mutex);
        return items;
    }
    template <class Change>
    void Update(Change&& change) {
        std::lock_guard guard(mutex);
        auto next = std::make_shared<List>(*items);
        change(*next);
        items = std::move(next);
    }

    mutable std::mutex mutex;  // guards the reference only, never a call
    std::shared_ptr<const List> items = std::make_shared<const List>();
};

}  // namespace Platform
