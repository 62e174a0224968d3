#pragma once
// The provider for the social-network service: it starts the service and
// sends the app activation; it reports nothing else.
#include <memory>

#include "framework/analytics/IAnalytics.hpp"
#include "platform/sdk/ISocialService.hpp"

namespace Vantoril::AnalyticsSystem {

class SocialAnalytics final : public IAnalytics {
public:
    // The service of this build, tuned by sdk_settings.json.
    SocialAnalytics();
    explicit SocialAnalytics(std::shared_ptr<Platform::ISocialService> service);

    // onCompleted runs on the service's thread, after the app activation.
    void Initialize(std::function<void()> onCompleted) override;
    void LogEvent(const std::string&, const Param&) override {}

private:
    std::shared_ptr<Platform::ISocialService> service;
};

}  // namespace Vantoril::AnalyticsSystem
