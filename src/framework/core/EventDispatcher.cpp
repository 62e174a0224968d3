/*
 * Keeps one listener list per event type in a map chosen afresh on each call: the bus of the
 * living GameServices, or a process-wide fallback. A listener added while one map serves is
 * therefore unknown to the other.
 */
#include "framework/core/EventDispatcher.hpp"

#include "framework/core/GameServices.hpp"
#include "framework/debug/Vantlog.hpp"

namespace Vantoril::Observer {

std::map<EventType, EventDispatcher::List>& EventDispatcher::CallbackDict() {
    if (auto* services = GameCore::GameServices::Current()) return services->EventBus();
    static std::map<EventType, List> fallback;
    return fallback;
}

void EventDispatcher::Dispatch(EventType eventType, const std::any& data) {
    // Indexing creates an empty list for a type not seen before, so HasList then answers true
    // while ListenerCount is still 0.
    CallbackDict()[eventType].Raise(eventType, data);
}

void EventDispatcher::AddListener(EventType eventType, EventListener listener) {
    auto& list = CallbackDict()[eventType];
    if (list.Contains(listener)) {
        DebugUtils::Vantlog::LogError("Cannot add same listener twice!!!");
        return;
    }
    list.Add(std::move(listener));
}

void EventDispatcher::RemoveListener(EventType eventType, const EventListener& listener) {
    CallbackDict()[eventType].RemoveFirst(listener);
}

void EventDispatcher::RemoveAllListeners() {
    CallbackDict().clear();
}

std::size_t EventDispatcher::ListenerCount(EventType eventType) {
    // Unlike indexing, find adds no entry, so counting leaves HasList unchanged.
    const auto it = CallbackDict().find(eventType);
    return it == CallbackDict().end() ? 0 : it->second.Count();
}

bool EventDispatcher::HasList(EventType eventType) {
    return CallbackDict().contains(eventType);
}

}  // namespace Vantoril::Observer
