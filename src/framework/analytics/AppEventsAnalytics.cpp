#include "framework/analytics/AppEventsAnalytics.hpp"

#include <string>
#include <vector>

#include "framework/core/DictionaryExtension.hpp"
#include "framework/debug/Vantlog.hpp"
#include "platform/log/Log.hpp"
#include "platform/sdk/AppEventsService.hpp"
#include "platform/sdk/SdkSettings.hpp"

namespace Vantoril::AnalyticsSystem {

AppEventsAnalytics::AppEventsAnalytics()
    : AppEventsAnalytics(
          std::make_shared<Platform::AppEventsService>(Platform::SdkSettings::Load().analytics)) {}

AppEventsAnalytics::AppEventsAnalytics(std::shared_ptr<Platform::IAppEventsService> service)
    : service(std::move(service)) {}

void AppEventsAnalytics::Initialize(std::function<void()> onCompleted) {
    // The completion runs on the service's own thread, so the service outlives it;
    // holding a shared reference there would let the thread end its own service.
    auto* target = service.get();
    service->CheckAndFixDependenciesAsync(
        [target, onCompleted = std::move(onCompleted)](Platform::DependencyStatus status) {
            if (status == Platform::DependencyStatus::Available) {
                target->DefaultInstance();  // obtaining it is what makes the service usable
                Platform::Log::Info("App-events analytics: dependency check finished");
            } else {
                // Reported, but the service is still used: events are handed to it regardless.
                Platform::Log::Error(
                    std::string("App-events analytics: could not resolve all dependencies: ") +
                    Platform::ToString(status));
            }
            if (onCompleted) onCompleted();
        });
}

void AppEventsAnalytics::LogEvent(const std::string& eventName, const Param& param) {
    DebugUtils::Vantlog::Log(kLogLabel, eventName, Utils::DictionaryExtension::ToString(param));
    if (!param) {
        service->LogEvent(eventName);
        return;
    }
    std::vector<Platform::AppEventParameter> parameters;
    parameters.reserve(param->Count());
    for (const auto& [key, value] : *param) parameters.push_back({key, DataType::ToText(value)});
    service->LogEvent(eventName, parameters);
}

bool AppEventsAnalytics::IsImpressionMilestone(std::int32_t count) {
    return count == 1 || count == 3 || count == 5 || count == 10;
}

void AppEventsAnalytics::OnSkinUnlocked(const Param& param) {
    LogEvent("skin_unlocked", param);
}
void AppEventsAnalytics::OnStarBonus(const Param& param) {
    LogEvent("bonus_button", param);
}
void AppEventsAnalytics::OnTutorialCompleted(std::int32_t step, const Param&) {
    if (step == 0) LogEvent("tutorial_0_complete", nullptr);
}
void AppEventsAnalytics::OnTutorialStart(std::int32_t, const Param& param) {
    LogEvent("tutorial_start", param);
}
void AppEventsAnalytics::OnTutorialEnded(std::int32_t, const Param& param) {
    LogEvent("tutorial_end", param);
}
void AppEventsAnalytics::OnLevelStart(std::int32_t, const Param& param) {
    LogEvent("level_start", param);
}
void AppEventsAnalytics::OnLevelEnded(std::int32_t, const Param& param) {
    LogEvent("level_end", param);
}
void AppEventsAnalytics::OnLevelCompleted(std::int32_t lvl, const Param& param) {
    LogEvent("level_" + std::to_string(static_cast<std::int64_t>(lvl) + 1) + "_win", param);
}
void AppEventsAnalytics::OnChapterUnlocked(const Param& param) {
    LogEvent("level_pack_unlock", param);
}
void AppEventsAnalytics::OnLevelHint(std::int32_t, const Param& param) {
    LogEvent("hint", param);
}
void AppEventsAnalytics::OnLevelRetry(std::int32_t, const Param& param) {
    LogEvent("retry_button", param);
}
void AppEventsAnalytics::OnLevelSkip(std::int32_t, const Param& param) {
    LogEvent("skip_level", param);
}
void AppEventsAnalytics::OnCheckRewardedAvailable(const Param& param) {
    LogEvent("rw_check", param);
}
// The service's dashboards already know these names, misspelling included.
void AppEventsAnalytics::OnCheckRewardedAvailableAvailable(const Param& param) {
    LogEvent("rw_avaliable", param);
}
void AppEventsAnalytics::OnCheckRewardedAvailableUnavailable(const Param& param) {
    LogEvent("rw_not_avaliable", param);
}
void AppEventsAnalytics::OnShowRewarded(std::int32_t count, const Param& param) {
    if (IsImpressionMilestone(count)) LogEvent("ad_imp_rw_" + std::to_string(count), param);
}
// A failed load and a failed show share one name; the "error" entry tells them apart.
void AppEventsAnalytics::OnRewardedFailedToLoad(const Param& param) {
    LogEvent("rw_show_load_failed", param);
}
void AppEventsAnalytics::OnRewardedOpening(const Param& param) {
    LogEvent("rw_opened", param);
}
void AppEventsAnalytics::OnRewardedFailedToShow(const Param& param) {
    LogEvent("rw_show_load_failed", param);
}
void AppEventsAnalytics::OnRewardedClosed(const Param& param) {
    LogEvent("rw_closed", param);
}
void AppEventsAnalytics::OnCheckInterstitialAvailable(const Param& param) {
    LogEvent("fs_opportunity", param);
}
void AppEventsAnalytics::OnCheckInterstitialAvailableAvailable(const Param& param) {
    LogEvent("fs_ready", param);
}
void AppEventsAnalytics::OnCheckInterstitialAvailableUnavailable(const Param& param) {
    LogEvent("fs_not_ready", param);
}
void AppEventsAnalytics::OnCheckInterstitialAvailableCanceled(const Param& param) {
    LogEvent("fs_opportunity_cancelled", param);
}
void AppEventsAnalytics::OnLoadInterstitial(const Param& param) {
    LogEvent("fs_load", param);
}
void AppEventsAnalytics::OnShowInterstitial(std::int32_t count, const Param& param) {
    if (IsImpressionMilestone(count)) LogEvent("ad_imp_is_" + std::to_string(count), param);
}
void AppEventsAnalytics::OnInterstitialFailedToLoad(const Param& param) {
    LogEvent("fs_load_failed", param);
}
void AppEventsAnalytics::OnInterstitialOpening(const Param& param) {
    LogEvent("fs_show", param);
}
void AppEventsAnalytics::OnInterstitialFailedToShow(const Param& param) {
    LogEvent("fs_show_failed", param);
}
void AppEventsAnalytics::OnInterstitialClicked(const Param& param) {
    LogEvent("fs_clicked", param);
}
void AppEventsAnalytics::OnInterstitialClosed(const Param& param) {
    LogEvent("fs_closed", param);
}

}  // namespace Vantoril::AnalyticsSystem
