/*
 * Polls the local ad network once a frame and makes a few interface nodes match what it reports.
 * Read fills in the nodes, Awake hides them and subscribes the close button, and each Update looks
 * the network up again, so an adapter that appears later is picked up without any notice. The
 * seconds computed in Update are what the close handler checks before it passes a click on to the
 * network.
 */
#include "framework/ads/StandInAdScreen.hpp"

#include <cmath>
#include <string>

#include "framework/ads/Ads.hpp"
#include "framework/ads/NetworkMediation.hpp"
#include "framework/ads/RecordingMediation.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/sdk/AdNetworkService.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"

namespace Vantoril::AdsSystem {

namespace {

// Skips the call when the node is unset or already in the wanted state, so it can run every frame.
void SetShown(Platform::GameObject* node, bool on) {
    if (node && node->ActiveSelf() != on) node->SetActive(on);
}

}  // namespace

void StandInAdScreen::Read(Platform::FieldReader& fields) {
    fields.Reference("fullScreen", fullScreen);
    fields.Reference("title", title);
    fields.Reference("countdown", countdown);
    fields.Reference("closeBtn", closeBtn);
    fields.Reference("banner", banner);
}

void StandInAdScreen::Awake() {
    // An interstitial comes up just before the game scene reloads: the
    // screen that shows it lives through scene loads.
    Platform::DontDestroyOnLoad(&gameObject());
    if (closeBtn) closeBtn->OnClick += {this, &StandInAdScreen::OnCloseClicked};
    SetShown(fullScreen, false);
    SetShown(banner, false);
}

void StandInAdScreen::OnDestroy() {
    if (closeBtn) closeBtn->OnClick -= {this, &StandInAdScreen::OnCloseClicked};
}

Platform::AdNetworkService* StandInAdScreen::Network() const {
    if (network) return network;
    IMediation* adapter = Ads::ExistingMediation();
    // A play being written down reaches the network through its recorder.
    if (auto* recording = dynamic_cast<RecordingMediation*>(adapter)) adapter = &recording->Inner();
    // With no adapter yet the casts pass null along, and an adapter or network of another type
    // gives null too, so callers must expect it.
    auto* mediation = dynamic_cast<NetworkMediation*>(adapter);
    return mediation ? dynamic_cast<Platform::AdNetworkService*>(&mediation->Network()) : nullptr;
}

void StandInAdScreen::Update() {
    Platform::AdNetworkService* service = Network();
    const Platform::FullScreenAdKind kind =
        service ? service->FullScreenAd() : Platform::FullScreenAdKind::None;
    if (kind != showing) {
        showing = kind;
        if (title)
            title->SetText(kind == Platform::FullScreenAdKind::Rewarded ? "奖励广告" : "广告");
    }
    const bool up = kind != Platform::FullScreenAdKind::None;
    SetShown(fullScreen, up);
    SetShown(banner, service && service->IsBannerDisplayed());
    // Past here service is not null, since without it kind is None.
    if (!up) return;
    // By the network's own clock: the one that decides whether it was watched.
    const float watch = kind == Platform::FullScreenAdKind::Rewarded
                            ? static_cast<float>(service->Settings().rewardedWatchSeconds)
                            : 0.0f;
    // With a watch time of 5 and 1.2 seconds elapsed, 3.8 are left and the label reads 4; an
    // advertisement that is not rewarded has 0 left and can be closed at once.
    secondsLeft = std::max(0.0f, watch - static_cast<float>(service->FullScreenAdSeconds()));
    if (countdown) {
        countdown->gameObject().SetActive(secondsLeft > 0);
        // The label reads whole seconds: build it again only when that changes.
        const int whole = static_cast<int>(std::ceil(secondsLeft));
        if (whole != countdownShown) {
            countdownShown = whole;
            countdown->SetText(std::to_string(whole) + " 秒后可领取奖励");
        }
    }
    if (closeBtn) closeBtn->gameObject().SetActive(secondsLeft <= 0);
}

void StandInAdScreen::OnCloseClicked() {
    // Goes by the value of the last Update, so a click during the countdown does nothing.
    if (secondsLeft > 0) return;
    if (Platform::AdNetworkService* service = Network()) service->CloseFullScreenAd();
}

}  // namespace Vantoril::AdsSystem
