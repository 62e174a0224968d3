/*
 * Removes one owner's listeners from all events of an adapter, so that the owner can be destroyed
 * without being called afterwards.
 */
#include "framework/ads/IMediation.hpp"

namespace Vantoril::AdsSystem {

void IMediation::RemoveListenersOf(const void* owner) {
    // Two loops are needed because the event types differ. An event added to the class must be
    // listed here too, or its listeners would outlive their owner.
    for (AdEvent* event : {&OnBannerLoaded, &OnBannerOpening, &OnBannerClosed, &OnBannerClicked,
                           &OnBannerLeavingApplication, &OnInterstitialLoaded,
                           &OnInterstitialOpening, &OnInterstitialClicked, &OnInterstitialClosed,
                           &OnInterstitialLeavingApplication, &OnRewardedLoaded, &OnRewardedOpening,
                           &OnRewardedClicked, &OnRewardedUserEarnedReward, &OnRewardedClosed})
        event->RemoveOwner(owner);
    for (AdErrorEvent* event :
         {&OnBannerFailedToLoad, &OnInterstitialFailedToLoad, &OnInterstitialFailedToShow,
          &OnRewardedFailedToLoad, &OnRewardedFailedToShow})
        event->RemoveOwner(owner);
}

}  // namespace Vantoril::AdsSystem
