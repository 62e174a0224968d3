#pragma once
// The one place the game reports to analytics. Every report goes, unchanged
// and with the same dictionary object, to each provider in turn: attribution,
// app events, social. Initialize starts the providers and reports when all of
// them are ready.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/analytics/IAnalytics.hpp"

namespace Vantoril::AnalyticsSystem {

class Analytics {
public:
    using Param = IAnalytics::Param;

    // The providers, in reporting order. Created at first use.
    static std::vector<std::unique_ptr<IAnalytics>>& Providers();

    // Call on the main thread. onCompleted runs once, when every provider has
    // reported ready; providers report from their own threads, so it is handed
    // to the main-thread queue and runs on a following frame (at once, on the
    // reporting thread, when no engine runs).
    static void Initialize(std::function<void()> onCompleted);

    static void LogEvent(const std::string& eventName, const Param& param);
    static void OnSkinUnlocked(const Param& param);
    static void OnStarBonus(const Param& param);
    static void OnTutorialCompleted(std::int32_t step, const Param& param);
    static void OnTutorialStart(std::int32_t lvl, const Param& param);
    static void OnTutorialEnded(std::int32_t lvl, const Param& param);
    static void OnLevelUp(std::int32_t lvl, const Param& param);
    static void OnLevelStart(std::int32_t lvl, const Param& param);
    static void OnLevelEnded(std::int32_t lvl, const Param& param);
    static void OnLevelFailed(std::int32_t lvl, const Param& param);
    static void OnLevelCompleted(std::int32_t lvl, const Param& param);
    static void OnChapterUnlocked(const Param& param);
    static void OnLevelHint(std::int32_t lvl, const Param& param);
    static void OnLevelRetry(std::int32_t lvl, const Param& param);
    static void OnLevelSkip(std::int32_t lvl, const Param& param);
    static void OnCheckRewardedAvailable(const Param& param);
    static void OnCheckRewardedAvailableAvailable(const Param& param);
    static void OnCheckRewardedAvailableUnavailable(const Param& param);
    static void OnLoadRewarded(const Param& param);
    static void OnShowRewarded(std::int32_t count, const Param& param);
    static void OnRewardedLoaded(const Param& param);
    static void OnRewardedFailedToLoad(const Param& param);
    static void OnRewardedOpening(const Param& param);
    static void OnRewardedFailedToShow(const Param& param);
    static void OnRewardedClicked(const Param& param);
    static void OnRewardedUserEarnedReward(const Param& param);
    static void OnRewardedClosed(const Param& param);
    static void OnCheckInterstitialAvailable(const Param& param);
    static void OnCheckInterstitialAvailableAvailable(const Param& param);
    static void OnCheckInterstitialAvailableUnavailable(const Param& param);
    static void OnCheckInterstitialAvailableCanceled(const Param& param);
    static void OnLoadInterstitial(const Param& param);
    static void OnShowInterstitial(std::int32_t count, const Param& param);
    static void OnInterstitialLoaded(const Param& param);
    static void OnInterstitialFailedToLoad(const Param& param);
    static void OnInterstitialOpening(const Param& param);
    static void OnInterstitialFailedToShow(const Param& param);
    static void OnInterstitialClicked(const Param& param);
    static void OnInterstitialClosed(const Param& param);
    static void OnInterstitialLeavingApplication(const Param& param);

    // Replaces the providers (the three of this build, created at next use,
    // when none are given) and forgets a pending completion. The old providers
    // are destroyed first, which stops their services' threads (so not from
    // an action on the main-thread queue, which such a thread may wait for).
    static void Reset(std::vector<std::unique_ptr<IAnalytics>> providers = {});

private:
    template <class Report>
    static void ForEach(Report&& report) {
        for (auto& provider : Providers()) report(*provider);
    }
    static void OnProviderInitialized();
};

}  // namespace Vantoril::AnalyticsSystem
