#pragma once
// A local install-attribution service: every tracked event becomes a line of
// analytics/attribution.jsonl in the data directory, with its token (the
// token is the event's identity at this service).
#include "platform/sdk/AnalyticsJournal.hpp"
#include "platform/sdk/IAttributionService.hpp"

namespace Platform {

class AttributionService final : public IAttributionService {
public:
    static constexpr const char* kFileName = "attribution.jsonl";

    void TrackEvent(const AttributionEvent& event) override;

private:
    AnalyticsJournal journal{kFileName};
};

}  // namespace Platform
