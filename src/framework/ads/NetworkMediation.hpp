#pragma once
// The adapter over the advertising network. Each operation is one call into
// the network; each network notification it listens to raises the matching
// event on the thread that delivered it.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/ads/IMediation.hpp"
#include "platform/sdk/IAdNetwork.hpp"

namespace Vantoril::AdsSystem {

class NetworkMediation final : public IMediation {
public:
    // The network of this build, tuned by sdk_settings.json, with the
    // application key of the build settings.
    NetworkMediation();
    // The same, with the network's fill decisions drawn from `fillSeed`
    // instead of the file's: a level run's own seed.
    explicit NetworkMediation(std::uint64_t fillSeed);
    NetworkMediation(std::unique_ptr<Platform::IAdNetwork> network, std::string appKey);
    ~NetworkMediation() override;

    void Initialize(std::function<void()> onCompleted) override;
    void OnApplicationPaused(bool isPaused) override;
    void LoadBanner(BannerPosition bannerPosition) override;
    void ShowBanner() override;
    bool IsInterstitialAvailable() override;
    void LoadInterstitial() override;
    void ShowInterstitial() override;
    bool IsRewardedAvailable() override;
    void LoadRewarded() override;
    void ShowRewarded() override;

    // The network itself, for an ad screen that draws what it shows.
    Platform::IAdNetwork& Network() { return *network; }

private:
    void SubscribeNetwork();

    // The build's key at the mediation service; passed to the network only.
    const std::string appKey;
    bool subscribed = false;
    // Destroyed before the events it raises: its thread stops with it.
    std::unique_ptr<Platform::IAdNetwork> network;
};

}  // namespace Vantoril::AdsSystem
