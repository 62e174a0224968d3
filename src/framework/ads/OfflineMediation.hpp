#pragma once
// An adapter for a device without a network: it reports ready at once and
// never fills a load, so it raises no event at all. Headless level runs
// launch through it, so that a run's report repeats exactly: the stand-in
// network answers on its own thread in wall-clock time.
#include "framework/ads/IMediation.hpp"

namespace Vantoril::AdsSystem {

class OfflineMediation final : public IMediation {
public:
    void Initialize(std::function<void()> onCompleted) override {
        if (onCompleted) onCompleted();
    }
    void OnApplicationPaused(bool) override {}
    void LoadBanner(BannerPosition) override {}
    void ShowBanner() override {}
    bool IsInterstitialAvailable() override { return false; }
    void LoadInterstitial() override {}
    void ShowInterstitial() override {}
    bool IsRewardedAvailable() override { return false; }
    void LoadRewarded() override {}
    void ShowRewarded() override {}
};

}  // namespace Vantoril::AdsSystem
