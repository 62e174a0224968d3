#pragma once
// What the local advertising network shows, drawn by the interface: while a
// full-screen advertisement is up it covers the screen (above every popup)
// with a close button; a rewarded one counts down the watch time the network
// asks for before its close button, now the way to the reward, appears. The
// banner is a strip along the bottom, a tenth of the screen high: the room
// SafeArea leaves for it.
//
// It finds the network behind the advertising facade's adapter (through a
// recorder of it too); with any other adapter it shows nothing. It lives through scene loads (the
// launcher scene places it), since an interstitial is shown as the game scene reloads.
//
// Authored fields: "fullScreen" (node shown while an advertisement is up),
// "title" (Text naming the kind), "countdown" (Text), "closeBtn" (Button),
// "banner" (node).
#include "platform/scene/Component.hpp"
#include "platform/sdk/AdNetworkTypes.hpp"

namespace Platform {
class AdNetworkService;
class Button;
class FieldReader;
class Text;
}  // namespace Platform

namespace Vantoril::AdsSystem {

class StandInAdScreen final : public Platform::Component {
public:
    Platform::GameObject* fullScreen = nullptr;
    Platform::Text* title = nullptr;
    Platform::Text* countdown = nullptr;
    Platform::Button* closeBtn = nullptr;
    Platform::GameObject* banner = nullptr;

    void Read(Platform::FieldReader& fields);

    // The network to show; null: the one behind the facade, if any.
    void SetNetwork(Platform::AdNetworkService* service) { network = service; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void OnCloseClicked();
    // Seconds until a rewarded advertisement may be closed with its reward.
    float SecondsLeft() const { return secondsLeft; }

private:
    Platform::AdNetworkService* Network() const;

    Platform::AdNetworkService* network = nullptr;
    Platform::FullScreenAdKind showing = Platform::FullScreenAdKind::None;
    float secondsLeft = 0;
    int countdownShown = -1;  // whole seconds the countdown label reads; -1: never set
};

}  // namespace Vantoril::AdsSystem
