#pragma once
// Everything the advertising network reports. It raises these on its own
// thread, never the main thread; subscribers must make their handling safe.
#include "platform/sdk/AdNetworkTypes.hpp"
#include "platform/sdk/ConcurrentEvent.hpp"

namespace Platform {

struct AdNetworkNotifications {
    ConcurrentEvent<bool> RewardedAvailabilityChanged;  // available
    ConcurrentEvent<> RewardedOpened;
    ConcurrentEvent<const AdPlacement&> RewardedClicked;
    ConcurrentEvent<> RewardedClosed;
    ConcurrentEvent<const AdPlacement&> RewardedRewarded;
    ConcurrentEvent<const AdError&> RewardedShowFailed;
    ConcurrentEvent<> RewardedStarted;
    ConcurrentEvent<> RewardedEnded;

    ConcurrentEvent<> InterstitialReady;
    ConcurrentEvent<const AdError&> InterstitialLoadFailed;
    ConcurrentEvent<> InterstitialShown;
    ConcurrentEvent<const AdError&> InterstitialShowFailed;
    ConcurrentEvent<> InterstitialClicked;
    ConcurrentEvent<> InterstitialOpened;
    ConcurrentEvent<> InterstitialClosed;

    ConcurrentEvent<> BannerLoaded;
    ConcurrentEvent<const AdError&> BannerLoadFailed;
    ConcurrentEvent<> BannerScreenPresented;
    ConcurrentEvent<> BannerScreenDismissed;
    ConcurrentEvent<> BannerClicked;
    ConcurrentEvent<> BannerLeftApplication;

    // Drops every subscription of `owner`.
    void RemoveOwner(const void* owner);
};

}  // namespace Platform
