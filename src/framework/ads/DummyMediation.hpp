#pragma once
// An adapter for runs without a network: everything is available, a rewarded
// ad grants its reward at once, and nothing else ever happens.
#include "framework/ads/IMediation.hpp"

namespace Vantoril::AdsSystem {

class DummyMediation final : public IMediation {
public:
    void Initialize(std::function<void()> onCompleted) override;
    void OnApplicationPaused(bool) override {}
    void LoadBanner(BannerPosition) override {}
    void ShowBanner() override {}
    bool IsInterstitialAvailable() override { return true; }
    void LoadInterstitial() override {}
    void ShowInterstitial() override {}
    bool IsRewardedAvailable() override { return true; }
    void LoadRewarded() override {}
    // The reward, then the close, both before this returns.
    void ShowRewarded() override;
};

}  // namespace Vantoril::AdsSystem
