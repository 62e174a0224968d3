#pragma once
// An adapter that plays a network for development runs: every interstitial
// or rewarded load is decided by a coin flip, banners always load, and a
// shown ad opens and closes at once (a rewarded one granting its reward in
// between). Everything happens on the calling thread.
#include <cstdint>
#include <random>

#include "framework/ads/IMediation.hpp"

namespace Vantoril::AdsSystem {

class EditorMediation final : public IMediation {
public:
    static constexpr double LoadAdsProbability = 0.5;

    EditorMediation();
    // A fixed seed repeats the same sequence of coin flips.
    explicit EditorMediation(std::uint64_t seed);

    void Initialize(std::function<void()> onCompleted) override;
    void OnApplicationPaused(bool) override {}
    void LoadBanner(BannerPosition bannerPosition) override;
    void ShowBanner() override {}
    bool IsInterstitialAvailable() override { return interstitialAvailable; }
    void LoadInterstitial() override;
    void ShowInterstitial() override;
    bool IsRewardedAvailable() override { return rewardAvailable; }
    void LoadRewarded() override;
    void ShowRewarded() override;

private:
    // A uniform draw in [0, 1) below LoadAdsProbability.
    bool CoinFlip();

    std::mt19937_64 random;
    bool interstitialAvailable = false;
    bool rewardAvailable = false;
};

}  // namespace Vantoril::AdsSystem
