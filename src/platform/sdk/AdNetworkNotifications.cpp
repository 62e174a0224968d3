/*
 * Ends an owner's subscriptions to the advertising events in one call.
 */
#include "platform/sdk/AdNetworkNotifications.hpp"

namespace Platform {

// Each event keeps its own subscriptions, so an event added to the struct needs its line here too.
// The events are cleared one after another, not as one step: a later one can still be raised for
// the owner while earlier ones are already done.
void AdNetworkNotifications::RemoveOwner(const void* owner) {
    RewardedAvailabilityChanged.RemoveOwner(owner);
    RewardedOpened.RemoveOwner(owner);
    RewardedClicked.RemoveOwner(owner);
    RewardedClosed.RemoveOwner(owner);
    RewardedRewarded.RemoveOwner(owner);
    RewardedShowFailed.RemoveOwner(owner);
    RewardedStarted.RemoveOwner(owner);
    RewardedEnded.RemoveOwner(owner);
    InterstitialReady.RemoveOwner(owner);
    InterstitialLoadFailed.RemoveOwner(owner);
    InterstitialShown.RemoveOwner(owner);
    InterstitialShowFailed.RemoveOwner(owner);
    InterstitialClicked.RemoveOwner(owner);
    InterstitialOpened.RemoveOwner(owner);
    InterstitialClosed.RemoveOwner(owner);
    BannerLoaded.RemoveOwner(owner);
    BannerLoadFailed.RemoveOwner(owner);
    BannerScreenPresented.RemoveOwner(owner);
    BannerScreenDismissed.RemoveOwner(owner);
    BannerClicked.RemoveOwner(owner);
    BannerLeftApplication.RemoveOwner(owner);
}

}  // namespace Platform
