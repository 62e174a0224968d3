#pragma once
// An adapter of a network that always has an advertisement: every load
// fills, and a shown one opens and closes before the show returns, a
// rewarded one granting its reward in between. Everything happens on the
// caller's thread, so a run that watches advertisements repeats frame for
// frame, and the shows are counted for the test to check.
#include <functional>

#include "framework/ads/IMediation.hpp"

namespace Testing {

class FillingMediation final : public Vantoril::AdsSystem::IMediation {
public:
    void Initialize(std::function<void()> onCompleted) override {
        if (onCompleted) onCompleted();
    }
    void OnApplicationPaused(bool) override {}
    void LoadBanner(Vantoril::AdsSystem::BannerPosition) override { OnBannerLoaded.Raise(); }
    void ShowBanner() override {}
    bool IsInterstitialAvailable() override { return true; }
    void LoadInterstitial() override { OnInterstitialLoaded.Raise(); }
    void ShowInterstitial() override {
        ++interstitialsShown;
        OnInterstitialOpening.Raise();
        OnInterstitialClosed.Raise();
    }
    bool IsRewardedAvailable() override { return true; }
    void LoadRewarded() override { OnRewardedLoaded.Raise(); }
    void ShowRewarded() override {
        ++rewardedShown;
        OnRewardedOpening.Raise();
        OnRewardedUserEarnedReward.Raise();
        OnRewardedClosed.Raise();
    }

    int interstitialsShown = 0;
    int rewardedShown = 0;
};

}  // namespace Testing
