#include "framework/analytics/AttributionAnalytics.hpp"

#include "framework/debug/Vantlog.hpp"
#include "platform/sdk/AttributionService.hpp"

namespace Vantoril::AnalyticsSystem {

AttributionAnalytics::AttributionAnalytics()
    : AttributionAnalytics(std::make_shared<Platform::AttributionService>(),
                           Platform::BuildSettings::Current()) {}

AttributionAnalytics::AttributionAnalytics(std::shared_ptr<Platform::IAttributionService> service,
                                           const Platform::BuildSettings& settings)
    : service(std::move(service)) {
    if (settings.AttributionTokenCount() == 0) {
        // One line, not thirteen, when the build settings were never installed.
        DebugUtils::Vantlog::LogError(
            "AttributionAnalytics: no attribution tokens in the build settings; no milestone "
            "will be tracked");
        return;
    }
    for (const char* name : kMilestones) {
        std::string token = settings.AttributionToken(name);
        if (token.empty())
            DebugUtils::Vantlog::LogError("AttributionAnalytics: no token for the milestone", name);
        else
            tokens.emplace(name, std::move(token));
    }
}

void AttributionAnalytics::Initialize(std::function<void()> onCompleted) {
    if (onCompleted) onCompleted();
}

void AttributionAnalytics::LogEvent(const std::string& eventName, const Param&) {
    // The token stays out of the log.
    DebugUtils::Vantlog::Log(kLogLabel);
    service->TrackEvent({eventName});
}

void AttributionAnalytics::Milestone(const std::string& name) {
    const auto it = tokens.find(name);
    if (it != tokens.end()) LogEvent(it->second, nullptr);
}

void AttributionAnalytics::OnMoment(Moment moment, std::int32_t number, const Param&) {
    if (Describe(moment).attribution != AttributionRule::Milestone) return;
    // The milestones are named as the app-events service names the same
    // moment; a value that is no milestone has no token.
    if (const auto name = AppEventName(moment, number)) Milestone(*name);
}

}  // namespace Vantoril::AnalyticsSystem
