#include "framework/analytics/AttributionAnalytics.hpp"

#include "framework/analytics/AppEventsAnalytics.hpp"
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

void AttributionAnalytics::OnTutorialCompleted(std::int32_t step, const Param&) {
    if (step == 0) Milestone("tutorial_0_complete");
}

void AttributionAnalytics::OnLevelCompleted(std::int32_t lvl, const Param&) {
    if (lvl == 0 || lvl == 2 || lvl == 4 || lvl == 9)
        Milestone("level_" + std::to_string(lvl + 1) + "_win");
}

void AttributionAnalytics::OnShowRewarded(std::int32_t count, const Param&) {
    if (AppEventsAnalytics::IsImpressionMilestone(count))
        Milestone("ad_imp_rw_" + std::to_string(count));
}

void AttributionAnalytics::OnShowInterstitial(std::int32_t count, const Param&) {
    if (AppEventsAnalytics::IsImpressionMilestone(count))
        Milestone("ad_imp_is_" + std::to_string(count));
}

}  // namespace Vantoril::AnalyticsSystem
