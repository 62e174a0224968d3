#pragma once
// The game's one way to advertisements: a banner that loads and shows by
// itself, interstitials under pacing rules, and rewarded ads. It reloads after
// closes and failed loads (failed loads after a growing delay), keeps the
// lifetime show counters, reports every step to analytics and announces
// AdsShowing / AdsClosed on the event bus around a full-screen ad.
//
// All public operations run on the main thread. The adapter's events may come
// from any thread; each is queued on the main-thread queue and handled there,
// one per frame, in arrival order.
#include <cstdint>
#include <functional>
#include <memory>

#include "framework/ads/BannerPosition.hpp"
#include "framework/ads/IMediation.hpp"
#include "framework/types/ParameterDictionary.hpp"

namespace Vantoril::AdsSystem {

class Ads {
public:
    using Param = DataType::ParameterDictionaryPtr;

    static constexpr bool BannerAvailable = true;
    static constexpr bool InterstitialAvailable = true;
    static constexpr bool RewardAvailable = true;
    static constexpr float MaxBannerDelayTime = 30.0f;
    static constexpr float MaxInterstitialDelayTime = 30.0f;
    static constexpr float MaxRewardedDelayTime = 30.0f;
    static constexpr float RetryDelayStep = 5.0f;
    static constexpr BannerPosition BannerPos = BannerPosition::Bottom;
    static constexpr float DefaultShowInterval = 60.0f;
    static constexpr std::int32_t DefaultMinLevel = 4;

    // Refusal reasons, written to the dictionary's "reason".
    static constexpr const char* kLevelConditionNotMet = "Level condition is not met";
    static constexpr const char* kTimerConditionNotMet = "Timer condition is not met";
    static constexpr const char* kInterstitialUnavailable = "Interstitial is unavailable";

    // Set once the banner has been shown; read to leave room for it.
    static bool BannerShowing();
    // Game seconds from the last full-screen close to the next interstitial.
    static float ShowInterval();
    static void SetShowInterval(float seconds);
    // Interstitials are offered from the level with index MinLevel - 1 on.
    static std::int32_t MinLevel();
    static void SetMinLevel(std::int32_t level);

    static void Initialize(std::function<void()> onCompleted);
    // Subscribes to the adapter and requests the first banner, interstitial
    // and rewarded loads. Subscribes once however often it runs.
    static void LoadAll(const Param& param);
    static void ShowBanner();

    // The pacing rule: reports the check, then refuses below the level
    // threshold, within ShowInterval of the last close, or when the adapter
    // has nothing ready, writing the reason into param.
    static bool IsInterstitialAvailable(std::int32_t level, const Param& param);
    static void ShowInterstitial(const Param& param);
    static bool IsRewardedAvailable(const Param& param);
    // onCompleted grants the reward: it runs when the ad reports the reward,
    // also when that report comes after the close.
    static void ShowRewarded(const Param& param, std::function<void()> onCompleted,
                             std::function<void()> onClosed = nullptr);

    static IMediation& Mediation();
    // The adapter if one was made already, else null: for looking without
    // starting one (an advertisement screen asks every frame).
    static IMediation* ExistingMediation();
    // Back to the state of start-up with another adapter (a NetworkMediation,
    // created at next use, when none is given). The old adapter is destroyed
    // first, which stops its threads; retries it scheduled are dropped. Not
    // from a queued handler: the old adapter's thread may be waiting to queue.
    static void Reset(std::unique_ptr<IMediation> adapter = nullptr);

private:
    static void LoadBanner();
    static void LoadInterstitial(const Param& param);
    static void LoadRewarded(const Param& param);
    static void ResetInterstitialInterval();
    static void Subscribe();
    friend struct AdsHandlers;
};

}  // namespace Vantoril::AdsSystem
