#pragma once
// A local advertising network. A load is filled with the configured
// probability after the configured delay; the fill decisions come from a
// seeded generator, one stream per kind of ad, so a run repeats. Every
// notification is delivered on the service's own thread.
//
// A shown full-screen ad stays up until it is closed: headless runs close it
// after headlessCloseSeconds; a window build turns autoClose off, draws the
// ad while IsFullScreenAdUp() and calls CloseFullScreenAd() from its close
// button. A rewarded ad grants its reward only when it was up for
// rewardedWatchSeconds before it closed.
#include <chrono>
#include <cstdint>
#include <mutex>
#include <random>
#include <string>

#include "platform/sdk/IAdNetwork.hpp"
#include "platform/sdk/SdkSettings.hpp"
#include "platform/sdk/SdkWorker.hpp"

namespace Platform {

class AdNetworkService final : public IAdNetwork {
public:
    static constexpr const char* kDefaultInterstitialPlacement = "DefaultInterstitial";
    static constexpr const char* kDefaultRewardedPlacement = "DefaultRewardedVideo";
    // Unfilled rewarded loads are tried again after at least this long.
    static constexpr double kMinimumRewardedRetrySeconds = 1.0;

    explicit AdNetworkService(AdNetworkSettings settings = {});
    ~AdNetworkService() override;

    void Initialize(const std::string& appKey, AdUnits units) override;
    void SetNetworkDebugLogging(bool enabled) override;
    void SetApplicationPaused(bool paused) override;
    void LoadBanner(AdBannerSize size, AdBannerEdge edge) override;
    void DisplayBanner() override;
    bool IsInterstitialReady() override;
    void LoadInterstitial() override;
    void ShowInterstitial(const std::string& placement = {}) override;
    bool IsRewardedAvailable() override;
    void ShowRewarded(const std::string& placement = {}) override;
    AdNetworkNotifications& Notifications() override { return notifications; }

    // What an ad screen needs; callable from any thread.
    bool IsFullScreenAdUp() const;
    FullScreenAdKind FullScreenAd() const;
    // How long the current full-screen ad has been up, by the clock that
    // decides whether a rewarded one was watched; 0 with none up.
    double FullScreenAdSeconds() const;
    void CloseFullScreenAd();
    void ClickFullScreenAd();
    bool IsBannerDisplayed() const;
    AdBannerEdge BannerEdge() const;
    // Opens the banner's landing screen; resuming the application dismisses it.
    void ClickBanner();

    bool IsInitialized() const;
    const AdNetworkSettings& Settings() const { return settings; }

private:
    using Clock = std::chrono::steady_clock;

    // Takes the next fill decision of one stream.
    static bool Fills(std::mt19937_64& stream, double probability);
    void StartRewardedLoad();
    void Close(std::uint64_t id);
    // Queues a notification on the service's thread.
    void Deliver(const char* what, std::function<void()> raise);
    void DeliverAfter(double seconds, const char* what, std::function<void()> raise);

    const AdNetworkSettings settings;
    AdNetworkNotifications notifications;

    mutable std::mutex mutex;
    bool initialized = false;
    AdUnits units = AdUnits::None;
    bool debugLogging = true;
    bool bannerLoaded = false;
    bool bannerDisplayed = false;
    bool bannerScreenUp = false;
    AdBannerEdge bannerEdge = AdBannerEdge::Bottom;
    bool interstitialReady = false;
    bool rewardedAvailable = false;
    bool rewardedLoading = false;
    FullScreenAdKind fullScreen = FullScreenAdKind::None;
    std::uint64_t fullScreenId = 0;
    Clock::time_point fullScreenSince;
    AdPlacement fullScreenPlacement;
    std::mt19937_64 bannerFills;
    std::mt19937_64 interstitialFills;
    std::mt19937_64 rewardedFills;

    SdkWorker worker;  // last: it stops before anything it uses goes
};

}  // namespace Platform
