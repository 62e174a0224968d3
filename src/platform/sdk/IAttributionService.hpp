#pragma once
// The install-attribution service: events identified by a token of the
// attribution dashboard. The service is started outside the game's code.
#include <string>

namespace Platform {

struct AttributionEvent {
    std::string token;
};

class IAttributionService {
public:
    virtual ~IAttributionService() = default;
    virtual void TrackEvent(const AttributionEvent& event) = 0;
};

}  // namespace Platform
