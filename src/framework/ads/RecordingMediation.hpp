#pragma once
// An adapter around another that writes down what the game was told, for a
// play that must replay exactly (ScriptedMediation plays it back). The inner
// adapter's events, from whatever thread raised them, wait here until the
// main thread's next DeliverPending, which raises them there, in arrival
// order, as that frame's: so each lands on a frame that a replay can name.
// Availability answers are the inner adapter's, noted with the frame they
// were given in. Calls go through unchanged.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/ads/AdTimeline.hpp"
#include "framework/ads/IMediation.hpp"

namespace Vantoril::AdsSystem {

class RecordingMediation final : public IMediation {
public:
    explicit RecordingMediation(std::unique_ptr<IMediation> inner);
    ~RecordingMediation() override;

    // Main thread, once at the start of every frame.
    void DeliverPending(std::uint64_t frame);
    // Main thread: what the game was told so far.
    const AdTimeline& Timeline() const { return timeline; }
    IMediation& Inner() { return *inner; }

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

private:
    struct Arrival {
        std::string what;
        std::string error;
    };
    bool Answer(const char* question, bool answer);

    std::mutex inboxLock;
    std::vector<Arrival> inbox;
    AdTimeline timeline;
    std::uint64_t frame = 0;
    // Destroyed first (see the destructor): its threads raise into the inbox.
    std::unique_ptr<IMediation> inner;
};

}  // namespace Vantoril::AdsSystem
