/*
 * Simulates an ad network synchronously: a load decides an availability flag and raises the
 * matching event, and a show clears the flag and raises its whole sequence before returning.
 */
#include "framework/ads/EditorMediation.hpp"

namespace Vantoril::AdsSystem {

EditorMediation::EditorMediation() : EditorMediation(std::random_device{}()) {}

EditorMediation::EditorMediation(std::uint64_t seed) : random(seed) {}

bool EditorMediation::CoinFlip() {
    // The shift keeps 53 of the 64 random bits, as many as a double holds exactly, so the scaled
    // draw stays below 1.
    const double draw = static_cast<double>(random() >> 11) * 0x1.0p-53;
    return draw < LoadAdsProbability;
}

void EditorMediation::Initialize(std::function<void()> onCompleted) {
    if (onCompleted) onCompleted();
}

void EditorMediation::LoadBanner(BannerPosition) {
    OnBannerLoaded.Raise();
}

void EditorMediation::LoadInterstitial() {
    interstitialAvailable = CoinFlip();
    if (interstitialAvailable)
        OnInterstitialLoaded.Raise();
    else
        OnInterstitialFailedToLoad.Raise(std::string("No fill (simulated)"));
}

void EditorMediation::ShowInterstitial() {
    // Cleared before the events: a listener that loads again on the close would otherwise have its
    // new result overwritten.
    interstitialAvailable = false;
    OnInterstitialOpening.Raise();
    OnInterstitialClosed.Raise();
}

void EditorMediation::LoadRewarded() {
    rewardAvailable = CoinFlip();
    if (rewardAvailable)
        OnRewardedLoaded.Raise();
    else
        OnRewardedFailedToLoad.Raise(std::string("No fill (simulated)"));
}

void EditorMediation::ShowRewarded() {
    rewardAvailable = false;
    OnRewardedOpening.Raise();
    OnRewardedUserEarnedReward.Raise();
    OnRewardedClosed.Raise();
}

}  // namespace Vantoril::AdsSystem
