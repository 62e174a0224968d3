#pragma once
// One analytics provider: the bridge from the game's reportable moments to one
// outside service. Each provider decides which moments become events of its
// service and under which names; a moment it does not map is dropped, which
// is what the empty default bodies do. lvl is a level's 0-based catalogue
// index, step a tutorial step, count a lifetime show count; a null param
// stands for "no parameters".
#include <cstdint>
#include <functional>
#include <string>

#include "framework/types/ParameterDictionary.hpp"

namespace Vantoril::AnalyticsSystem {

class IAnalytics {
public:
    using Param = DataType::ParameterDictionaryPtr;

    virtual ~IAnalytics() = default;

    // onCompleted may run on any thread, and before Initialize returns.
    virtual void Initialize(std::function<void()> onCompleted) = 0;
    virtual void LogEvent(const std::string& eventName, const Param& param) = 0;
    virtual void OnSkinUnlocked(const Param&) {}
    virtual void OnStarBonus(const Param&) {}
    virtual void OnTutorialCompleted(std::int32_t, const Param&) {}
    virtual void OnTutorialStart(std::int32_t, const Param&) {}
    virtual void OnTutorialEnded(std::int32_t, const Param&) {}
    virtual void OnLevelUp(std::int32_t, const Param&) {}
    virtual void OnLevelStart(std::int32_t, const Param&) {}
    virtual void OnLevelEnded(std::int32_t, const Param&) {}
    virtual void OnLevelFailed(std::int32_t, const Param&) {}
    virtual void OnLevelCompleted(std::int32_t, const Param&) {}
    virtual void OnChapterUnlocked(const Param&) {}
    virtual void OnLevelHint(std::int32_t, const Param&) {}
    virtual void OnLevelRetry(std::int32_t, const Param&) {}
    virtual void OnLevelSkip(std::int32_t, const Param&) {}
    virtual void OnCheckRewardedAvailable(const Param&) {}
    virtual void OnCheckRewardedAvailableAvailable(const Param&) {}
    virtual void OnCheckRewardedAvailableUnavailable(const Param&) {}
    virtual void OnLoadRewarded(const Param&) {}
    virtual void OnShowRewarded(std::int32_t, const Param&) {}
    virtual void OnRewardedLoaded(const Param&) {}
    virtual void OnRewardedFailedToLoad(const Param&) {}
    virtual void OnRewardedOpening(const Param&) {}
    virtual void OnRewardedFailedToShow(const Param&) {}
    virtual void OnRewardedClicked(const Param&) {}
    virtual void OnRewardedUserEarnedReward(const Param&) {}
    virtual void OnRewardedClosed(const Param&) {}
    virtual void OnCheckInterstitialAvailable(const Param&) {}
    virtual void OnCheckInterstitialAvailableAvailable(const Param&) {}
    virtual void OnCheckInterstitialAvailableUnavailable(const Param&) {}
    virtual void OnCheckInterstitialAvailableCanceled(const Param&) {}
    virtual void OnLoadInterstitial(const Param&) {}
    virtual void OnShowInterstitial(std::int32_t, const Param&) {}
    virtual void OnInterstitialLoaded(const Param&) {}
    virtual void OnInterstitialFailedToLoad(const Param&) {}
    virtual void OnInterstitialOpening(const Param&) {}
    virtual void OnInterstitialFailedToShow(const Param&) {}
    virtual void OnInterstitialClicked(const Param&) {}
    virtual void OnInterstitialClosed(const Param&) {}
    virtual void OnInterstitialLeavingApplication(const Param&) {}
};

}  // namespace Vantoril::AnalyticsSystem
