#pragma once
// The advertising network as the ad-mediation adapter sees it. Calls come
// from the main thread; results arrive later as notifications on the
// network's own thread.
#include <string>

#include "platform/sdk/AdNetworkNotifications.hpp"
#include "platform/sdk/AdNetworkTypes.hpp"

namespace Platform {

class IAdNetwork {
public:
    virtual ~IAdNetwork() = default;

    virtual void Initialize(const std::string& appKey, AdUnits units) = 0;
    // The per-network debug output of the mediated networks.
    virtual void SetNetworkDebugLogging(bool enabled) = 0;
    virtual void SetApplicationPaused(bool paused) = 0;

    virtual void LoadBanner(AdBannerSize size, AdBannerEdge edge) = 0;
    virtual void DisplayBanner() = 0;

    virtual bool IsInterstitialReady() = 0;
    virtual void LoadInterstitial() = 0;
    // An empty placement name is the default placement.
    virtual void ShowInterstitial(const std::string& placement = {}) = 0;

    // Rewarded ads load by themselves once the network is initialised;
    // RewardedAvailabilityChanged tells when one is there.
    virtual bool IsRewardedAvailable() = 0;
    virtual void ShowRewarded(const std::string& placement = {}) = 0;

    virtual AdNetworkNotifications& Notifications() = 0;
};

}  // namespace Platform
