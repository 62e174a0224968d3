#pragma once
// An ad-mediation adapter: how the advertising facade reaches a network.
// Results come back as events, which an adapter may raise on any thread;
// subscribing is safe from any thread too (the lists are swapped whole).
// Subscribers make their own handling safe: the facade only queues work for
// the main thread.
#include <functional>
#include <string>

#include "framework/ads/BannerPosition.hpp"
#include "platform/sdk/ConcurrentEvent.hpp"

namespace Vantoril::AdsSystem {

class IMediation {
public:
    using AdEvent = Platform::ConcurrentEvent<>;
    using AdErrorEvent = Platform::ConcurrentEvent<const std::string&>;  // the error text

    IMediation() = default;
    virtual ~IMediation() = default;
    IMediation(const IMediation&) = delete;
    IMediation& operator=(const IMediation&) = delete;

    virtual void Initialize(std::function<void()> onCompleted) = 0;
    virtual void OnApplicationPaused(bool isPaused) = 0;

    AdEvent OnBannerLoaded;
    AdErrorEvent OnBannerFailedToLoad;
    AdEvent OnBannerOpening;
    AdEvent OnBannerClosed;
    AdEvent OnBannerClicked;
    AdEvent OnBannerLeavingApplication;
    virtual void LoadBanner(BannerPosition bannerPosition) = 0;
    virtual void ShowBanner() = 0;

    AdEvent OnInterstitialLoaded;
    AdErrorEvent OnInterstitialFailedToLoad;
    AdEvent OnInterstitialOpening;
    AdErrorEvent OnInterstitialFailedToShow;
    AdEvent OnInterstitialClicked;
    AdEvent OnInterstitialClosed;
    AdEvent OnInterstitialLeavingApplication;
    virtual bool IsInterstitialAvailable() = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial() = 0;

    AdEvent OnRewardedLoaded;
    AdErrorEvent OnRewardedFailedToLoad;
    AdEvent OnRewardedOpening;
    AdErrorEvent OnRewardedFailedToShow;
    AdEvent OnRewardedClicked;
    AdEvent OnRewardedUserEarnedReward;
    AdEvent OnRewardedClosed;
    virtual bool IsRewardedAvailable() = 0;
    virtual void LoadRewarded() = 0;
    virtual void ShowRewarded() = 0;

    // Drops every subscription of `owner` from every event.
    void RemoveListenersOf(const void* owner);
};

}  // namespace Vantoril::AdsSystem
