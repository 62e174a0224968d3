#pragma once
// The provider for the app-events service: most moments become an event
// named in lower snake case, carrying the caller's dictionary with every
// value as text.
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

    void OnSkinUnlocked(const Param& param) override;
    void OnStarBonus(const Param& param) override;
    // Only step 0, and always without parameters.
    void OnTutorialCompleted(std::int32_t step, const Param& param) override;
    void OnTutorialStart(std::int32_t lvl, const Param& param) override;
    void OnTutorialEnded(std::int32_t lvl, const Param& param) override;
    void OnLevelStart(std::int32_t lvl, const Param& param) override;
    void OnLevelEnded(std::int32_t lvl, const Param& param) override;
    // "level_<lvl + 1>_win".
    void OnLevelCompleted(std::int32_t lvl, const Param& param) override;
    void OnChapterUnlocked(const Param& param) override;
    void OnLevelHint(std::int32_t lvl, const Param& param) override;
    void OnLevelRetry(std::int32_t lvl, const Param& param) override;
    void OnLevelSkip(std::int32_t lvl, const Param& param) override;
    void OnCheckRewardedAvailable(const Param& param) override;
    void OnCheckRewardedAvailableAvailable(const Param& param) override;
    void OnCheckRewardedAvailableUnavailable(const Param& param) override;
    // Only the 1st, 3rd, 5th and 10th show.
    void OnShowRewarded(std::int32_t count, const Param& param) override;
    void OnRewardedFailedToLoad(const Param& param) override;
    void OnRewardedOpening(const Param& param) override;
    void OnRewardedFailedToShow(const Param& param) override;
    void OnRewardedClosed(const Param& param) override;
    void OnCheckInterstitialAvailable(const Param& param) override;
    void OnCheckInterstitialAvailableAvailable(const Param& param) override;
    void OnCheckInterstitialAvailableUnavailable(const Param& param) override;
    void OnCheckInterstitialAvailableCanceled(const Param& param) override;
    void OnLoadInterstitial(const Param& param) override;
    void OnShowInterstitial(std::int32_t count, const Param& param) override;
    void OnInterstitialFailedToLoad(const Param& param) override;
    void OnInterstitialOpening(const Param& param) override;
    void OnInterstitialFailedToShow(const Param& param) override;
    void OnInterstitialClicked(const Param& param) override;
    void OnInterstitialClosed(const Param& param) override;

    // The show counts that are reported.
    static bool IsImpressionMilestone(std::int32_t count);

private:
    std::shared_ptr<Platform::IAppEventsService> service;
};

}  // namespace Vantoril::AnalyticsSystem
