/*
 * Records each tracked event by its token alone, written synchronously.
 */
#include "platform/sdk/AttributionService.hpp"

namespace Platform {

void AttributionService::TrackEvent(const AttributionEvent& event) {
    journal.Append({{"call", "TrackEvent"}, {"token", event.token}});
}

}  // namespace Platform
