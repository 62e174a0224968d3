/*
 * Translates between the IMediation interface and the advertising network in both directions.
 * Downward, calls go straight to the network object, except LoadRewarded, which has nothing to ask
 * for. Upward, SubscribeNetwork attaches listeners that raise the inherited events, so subscribers
 * hear the network without knowing its types. Nothing is subscribed before Initialize, so that
 * call has to come first if results are to be heard.
 */
#include "framework/ads/NetworkMediation.hpp"

#include "platform/sdk/AdNetworkService.hpp"
#include "platform/sdk/BuildSettings.hpp"
#include "platform/sdk/SdkSettings.hpp"

namespace Vantoril::AdsSystem {

using Platform::AdError;
using Platform::AdPlacement;
using Platform::Listener;

NetworkMediation::NetworkMediation()
    : NetworkMediation(
          std::make_unique<Platform::AdNetworkService>(Platform::SdkSettings::Load().ads),
          Platform::BuildSettings::Current().AdNetworkAppKey()) {}

namespace {

// The settings are copied before the seed is replaced, so the override stays with this one network
// and the rest of the tuning matches the default constructor's.
Platform::AdNetworkSettings SeededSettings(std::uint64_t fillSeed) {
    Platform::AdNetworkSettings settings = Platform::SdkSettings::Load().ads;
    settings.seed = fillSeed;
    return settings;
}

}  // namespace

NetworkMediation::NetworkMediation(std::uint64_t fillSeed)
    : NetworkMediation(std::make_unique<Platform::AdNetworkService>(SeededSettings(fillSeed)),
                       Platform::BuildSettings::Current().AdNetworkAppKey()) {}

// Takes sole ownership of the network. It must not be null for use: the destructor tolerates null,
// but the forwarding calls dereference it unchecked.
NetworkMediation::NetworkMediation(std::unique_ptr<Platform::IAdNetwork> network,
                                   std::string appKey)
    : appKey(std::move(appKey)), network(std::move(network)) {}

NetworkMediation::~NetworkMediation() {
    if (!network) return;
    // The listeners capture this object, so they are detached before anything they use is torn
    // down.
    network->Notifications().RemoveOwner(this);
    network.reset();  // joins the network's thread while this object is still whole
}

void NetworkMediation::Initialize(std::function<void()> onCompleted) {
    // Subscribed before the network starts, so nothing it reports early is lost.
    SubscribeNetwork();
    network->Initialize(appKey, Platform::AdUnits::All);
    // The facade is told at once; it does not wait for the network.
    if (onCompleted) onCompleted();
    network->SetNetworkDebugLogging(false);
}

void NetworkMediation::SubscribeNetwork() {
    // A repeated Initialize must not attach the listeners a second time. The flag is a plain bool
    // without a lock, so calls to Initialize must not overlap.
    if (subscribed) return;
    subscribed = true;
    auto& n = network->Notifications();
    // Only a change to available is passed on. When the ad becomes unavailable no event is raised,
    // and no listener here raises OnRewardedFailedToLoad, so a caller learns of it by asking
    // IsRewardedAvailable.
    n.RewardedAvailabilityChanged +=
        Listener<bool>(this, "RewardedAvailabilityChanged", [this](bool available) {
            if (available) OnRewardedLoaded.Raise();
        });
    n.RewardedOpened += Listener<>(this, "RewardedOpened", [this] { OnRewardedOpening.Raise(); });
    // The placement is dropped because the event carries no data; subscribers learn of the click
    // but not where it belonged.
    n.RewardedClicked += Listener<const AdPlacement&>(
        this, "RewardedClicked", [this](const AdPlacement&) { OnRewardedClicked.Raise(); });
    n.RewardedClosed += Listener<>(this, "RewardedClosed", [this] { OnRewardedClosed.Raise(); });
    n.RewardedRewarded += Listener<const AdPlacement&>(
        this, "RewardedRewarded",
        [this](const AdPlacement&) { OnRewardedUserEarnedReward.Raise(); });
    // The typed error ends here and only its text goes on. Subscribers receive that text by
    // reference for the length of the call and must copy what they want to keep, as
    // RecordingMediation does.
    n.RewardedShowFailed += Listener<const AdError&>(
        this, "RewardedShowFailed",
        [this](const AdError& error) { OnRewardedFailedToShow.Raise(error.ToString()); });
    // IMediation has no event for a rewarded start or end, so these two listeners do nothing.
    n.RewardedStarted += Listener<>(this, "RewardedStarted", [] {});
    n.RewardedEnded += Listener<>(this, "RewardedEnded", [] {});
    n.InterstitialReady +=
        Listener<>(this, "InterstitialReady", [this] { OnInterstitialLoaded.Raise(); });
    n.InterstitialLoadFailed += Listener<const AdError&>(
        this, "InterstitialLoadFailed",
        [this](const AdError& error) { OnInterstitialFailedToLoad.Raise(error.ToString()); });
    // The opening is reported through InterstitialOpened below; raising it here as well would
    // announce one ad twice.
    n.InterstitialShown += Listener<>(this, "InterstitialShown", [] {});
    n.InterstitialShowFailed += Listener<const AdError&>(
        this, "InterstitialShowFailed",
        [this](const AdError& error) { OnInterstitialFailedToShow.Raise(error.ToString()); });
    n.InterstitialClicked += Listener<>(this, "InterstitialClicked", [] {});
    n.InterstitialOpened +=
        Listener<>(this, "InterstitialOpened", [this] { OnInterstitialOpening.Raise(); });
    n.InterstitialClosed +=
        Listener<>(this, "InterstitialClosed", [this] { OnInterstitialClosed.Raise(); });
    n.BannerLoaded += Listener<>(this, "BannerLoaded", [this] { OnBannerLoaded.Raise(); });
    n.BannerLoadFailed += Listener<const AdError&>(
        this, "BannerLoadFailed",
        [this](const AdError& error) { OnBannerFailedToLoad.Raise(error.ToString()); });
    n.BannerScreenPresented +=
        Listener<>(this, "BannerScreenPresented", [this] { OnBannerOpening.Raise(); });
    n.BannerScreenDismissed +=
        Listener<>(this, "BannerScreenDismissed", [this] { OnBannerClosed.Raise(); });
    n.BannerClicked += Listener<>(this, "BannerClicked", [this] { OnBannerClicked.Raise(); });
    n.BannerLeftApplication +=
        Listener<>(this, "BannerLeftApplication", [this] { OnBannerLeavingApplication.Raise(); });
}

void NetworkMediation::OnApplicationPaused(bool isPaused) {
    network->SetApplicationPaused(isPaused);
}

void NetworkMediation::LoadBanner(BannerPosition bannerPosition) {
    network->LoadBanner(Platform::AdBannerSize::Standard, bannerPosition == BannerPosition::Top
                                                              ? Platform::AdBannerEdge::Top
                                                              : Platform::AdBannerEdge::Bottom);
}

void NetworkMediation::ShowBanner() {
    network->DisplayBanner();
}

// No copy of the answer is kept, so it is the network's state at this moment and can differ from
// what the last event suggested.
bool NetworkMediation::IsInterstitialAvailable() {
    return network->IsInterstitialReady();
}

void NetworkMediation::LoadInterstitial() {
    network->LoadInterstitial();
}

void NetworkMediation::ShowInterstitial() {
    network->ShowInterstitial();
}

bool NetworkMediation::IsRewardedAvailable() {
    return network->IsRewardedAvailable();
}

void NetworkMediation::LoadRewarded() {
    // The network loads rewarded ads by itself and reports their availability.
}

void NetworkMediation::ShowRewarded() {
    network->ShowRewarded();
}

}  // namespace Vantoril::AdsSystem
