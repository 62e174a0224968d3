#pragma once
// The provider for the app-events service: most moments become an event
// named in lower snake case (the names are in AnalyticsMoments.hpp), carrying
// the caller's dictionary with every value as text.
#include <memory>

#include "framework/analytics/IAnalytics.hpp"
#include "platform/sdk/IAppEventsService.hpp"

namespace Vantoril::AnalyticsSystem {

class AppEventsAnalytics final : public IAnalytics {
public:
    static constexpr const char* kLogLabel = "AppEventsAnalytics.LogEvent";

    // The service of this build, tuned by sdk_settings.json.
    AppEventsAnalytics();
    explicit AppEventsAnalytics(std::shared_ptr<Platform::IAppEventsService> service);

    // The dependency check finishes on the service's thread; onCompleted runs there.
    void Initialize(std::function<void()> onCompleted) override;
    void LogEvent(const std::string& eventName, const Param& param) override;

private:
    // Each moment under its name from the table, where it has one.
    void OnMoment(Moment moment, std::int32_t number, const Param& param) override;

    std::shared_ptr<Platform::IAppEventsService> service;
};

}  // namespace Vantoril::AnalyticsSystem
