#pragma once
// The bus for a handful of global events, kept by the running game services.
// Listeners are ordered; dispatch runs over a snapshot taken first, so a
// listener removed during a dispatch is still called in it and one added is
// first called next time.
// Listener identity is (owner, handler): removing with a freshly built
// listener for the same pair removes the earlier subscription.
#include <any>
#include <cstdint>
#include <map>

#include "platform/scene/Event.hpp"

namespace Vantoril::Observer {

enum class EventType : std::int32_t {
    None = 0,
    GoldChanged = 1,
    DiamondChanged = 2,
    ShakeCamera = 3,
    AdsShowing = 4,
    AdsClosed = 5,
    StarChanged = 6,  // data: the new star total, std::int32_t
};

using EventListener = Platform::Listener<EventType, const std::any&>;

class EventDispatcher {
public:
    static void Dispatch(EventType eventType, const std::any& data = {});
    // A second equal listener is refused with an error line.
    static void AddListener(EventType eventType, EventListener listener);
    // Removes the first equal listener; silent when there is none.
    static void RemoveListener(EventType eventType, const EventListener& listener);
    static void RemoveAllListeners();

    static std::size_t ListenerCount(EventType eventType);
    // Whether any operation has touched this type since the last RemoveAllListeners.
    static bool HasList(EventType eventType);

private:
    using List = Platform::ListenerList<EventType, const std::any&>;
    static std::map<EventType, List>& CallbackDict();
};

}  // namespace Vantoril::Observer
