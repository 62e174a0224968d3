#pragma once
// An adapter that remembers what the facade asked of it and raises whatever
// a test tells it to, on whatever thread the test raises from.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "framework/ads/IMediation.hpp"

namespace Testing {

class FakeMediation final : public Vantoril::AdsSystem::IMediation {
public:
    void Initialize(std::function<void()> onCompleted) override {
        calls.push_back("Initialize");
        if (onCompleted) onCompleted();
    }
    void OnApplicationPaused(bool) override { calls.push_back("OnApplicationPaused"); }
    void LoadBanner(Vantoril::AdsSystem::BannerPosition) override { calls.push_back("LoadBanner"); }
    void ShowBanner() override { calls.push_back("ShowBanner"); }
    bool IsInterstitialAvailable() override {
        calls.push_back("IsInterstitialAvailable");
        return interstitialReady;
    }
    void LoadInterstitial() override { calls.push_back("LoadInterstitial"); }
    void ShowInterstitial() override {
        calls.push_back("ShowInterstitial");
        if (onShow) onShow();
    }
    bool IsRewardedAvailable() override {
        calls.push_back("IsRewardedAvailable");
        return rewardedReady;
    }
    void LoadRewarded() override { calls.push_back("LoadRewarded"); }
    void ShowRewarded() override {
        calls.push_back("ShowRewarded");
        if (onShow) onShow();
    }

    int Count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    bool interstitialReady = false;
    bool rewardedReady = false;
    std::function<void()> onShow;  // runs when asked to show, before returning
    std::vector<std::string> calls;
};

}  // namespace Testing
