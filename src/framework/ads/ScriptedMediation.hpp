#pragma once
// An adapter that plays back what another told the game during a recorded
// play (RecordingMediation): each event raised on the main thread in the
// frame that saw it there, each availability question answered as it was.
// Calls change nothing: the answers to them are in the timeline already.
//
// An event whose frame has come while nobody listens to it yet (the launch
// services of this run answered later than those of the play) waits, with
// every event after it, until someone does; a question asked in another frame
// than the play asked it, or more often, is logged: from there on the replay
// is no longer the play.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>

#include "framework/ads/AdTimeline.hpp"
#include "framework/ads/IMediation.hpp"

namespace Vantoril::AdsSystem {

class ScriptedMediation final : public IMediation {
public:
    explicit ScriptedMediation(AdTimeline timeline);

    // Main thread, once at the start of every frame.
    void DeliverDue(std::uint64_t frame);
    // Someone listens to its events (the facade has started advertising).
    bool Listened() const;
    // Every recorded event has been raised and every question answered.
    bool Through() const;
    std::size_t Divergences() const { return divergences; }

    void Initialize(std::function<void()> onCompleted) override;
    void OnApplicationPaused(bool) override {}
    void LoadBanner(BannerPosition) override {}
    void ShowBanner() override {}
    bool IsInterstitialAvailable() override;
    void LoadInterstitial() override {}
    void ShowInterstitial() override {}
    bool IsRewardedAvailable() override;
    void LoadRewarded() override {}
    void ShowRewarded() override {}

private:
    bool Answer(const char* question);
    void Diverged(const std::string& what);

    AdTimeline events;
    std::size_t nextEvent = 0;
    std::map<std::string, std::deque<AdHappening>, std::less<>> answers;  // by question
    std::uint64_t frame = 0;
    std::size_t divergences = 0;
};

}  // namespace Vantoril::AdsSystem
