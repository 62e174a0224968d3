// A play's advertising written down by frame (RecordingMediation) and played
// back without the network (ScriptedMediation): the facade above them must
// not tell the two apart.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "framework/ads/AdsFixture.hpp"
#include "framework/ads/NetworkMediation.hpp"
#include "framework/ads/RecordingMediation.hpp"
#include "framework/ads/ScriptedMediation.hpp"
#include "platform/sdk/AdNetworkService.hpp"

using Names = std::vector<std::string>;
using Vantoril::AdsSystem::AdTimeline;
using Vantoril::AdsSystem::RecordingMediation;
using Vantoril::AdsSystem::ScriptedMediation;

namespace {

class RecordedAdsTest : public Testing::AdsTest {
protected:
    // The same requests at the same frames, whatever the adapter: a rewarded
    // ad offered, then closed ten frames later, an interstitial asked for
    // under the pacing, then closed; four times over. Returns what the
    // services were sent, each with its frame, and the frames that granted
    // a reward.
    Names Play(const std::function<void(std::uint64_t)>& startFrame,
               const std::function<void()>& closeAd) {
        Vantoril::DataStorage::GameData::ResetStorage();  // the show counters start afresh
        Ads::SetShowInterval(2);
        Ads::SetMinLevel(1);
        fakes.appEvents->Clear();
        Names heard;
        std::uint64_t frame = 0;
        Ads::Initialize(nullptr);
        Ads::LoadAll(LevelParams());
        std::size_t seen = 0;
        for (frame = 1; frame <= 160; ++frame) {
            startFrame(frame);
            switch (frame % 40) {
                case 5:
                    if (Ads::IsRewardedAvailable(LevelParams()))
                        Ads::ShowRewarded(LevelParams(), [&] {
                            heard.push_back(std::to_string(frame) + " reward");
                        });
                    break;
                case 15:
                case 35:
                    closeAd();
                    break;
                case 30:
                    if (Ads::IsInterstitialAvailable(5, LevelParams()))
                        Ads::ShowInterstitial(LevelParams());
                    break;
            }
            StepFrames(1, 0.25f);
            const auto names = fakes.appEvents->Names();
            for (; seen < names.size(); ++seen)
                heard.push_back(std::to_string(frame) + " " + names[seen]);
        }
        return heard;
    }
};

// The stand-in network answers on its own thread by the wall clock, filling
// some loads and not others; its play, replayed from the timeline, reports
// the same moments in the same frames.
TEST_F(RecordedAdsTest, APlayThroughTheNetworkReplaysFromItsTimelineFrameForFrame) {
    Platform::AdNetworkSettings settings;
    settings.fillProbability = 0.8;
    settings.loadDelaySeconds = 0.003;
    settings.autoClose = false;
    settings.rewardedWatchSeconds = 0.005;
    settings.seed = 3;
    auto service = std::make_unique<Platform::AdNetworkService>(settings);
    Platform::AdNetworkService* network = service.get();
    auto recording = std::make_unique<RecordingMediation>(
        std::make_unique<Vantoril::AdsSystem::NetworkMediation>(std::move(service), "a1b2c3d4e"));
    RecordingMediation* recorder = recording.get();
    Ads::Reset(std::move(recording));
    const Names played = Play(
        [recorder](std::uint64_t frame) {
            // Time for the network's thread to answer between frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            recorder->DeliverPending(frame);
        },
        [network] { network->CloseFullScreenAd(); });
    const AdTimeline timeline = recorder->Timeline();

    auto scripted = std::make_unique<ScriptedMediation>(timeline);
    ScriptedMediation* player = scripted.get();
    Ads::Reset(std::move(scripted));
    const Names replayed =
        Play([player](std::uint64_t frame) { player->DeliverDue(frame); }, [] {});

    EXPECT_EQ(replayed, played);
    EXPECT_EQ(player->Divergences(), 0u);
    EXPECT_TRUE(player->Through());
    // The play had something to repeat: both kinds shown, closed and reloaded.
    for (const char* name : {"rw_opened", "rw_closed", "fs_show", "fs_closed", "reward"})
        EXPECT_TRUE(std::any_of(played.begin(), played.end(), [name](const std::string& line) {
            return line.ends_with(std::string(" ") + name);
        })) << name;
}

// The adapter's thread may raise at any moment; the game hears it only at a
// frame's start, on the main thread, and only what it listens to is kept.
TEST_F(RecordedAdsTest, TheRecorderHandsOnEventsAtTheFramesStartAndKeepsOnlyWhatIsHeard) {
    auto inner = std::make_unique<Testing::FakeMediation>();
    Testing::FakeMediation* fake = inner.get();
    RecordingMediation recorder(std::move(inner));
    std::vector<std::thread::id> heardOn;
    recorder.OnRewardedClosed += Platform::Listener<>(
        this, "closed", [&] { heardOn.push_back(std::this_thread::get_id()); });
    std::thread sdk([fake] {
        fake->OnRewardedClosed.Raise();
        fake->OnBannerClicked.Raise();  // nobody listens
        fake->OnRewardedClosed.Raise();
    });
    sdk.join();
    EXPECT_TRUE(heardOn.empty()) << "nothing before the frame starts";
    fake->rewardedReady = true;
    EXPECT_TRUE(recorder.IsRewardedAvailable());  // asked in frame 0
    recorder.DeliverPending(7);
    EXPECT_EQ(heardOn, (std::vector{std::this_thread::get_id(), std::this_thread::get_id()}));
    EXPECT_EQ(recorder.Timeline(), (AdTimeline{{0, "IsRewardedAvailable", "", true},
                                               {7, "RewardedClosed", "", false},
                                               {7, "RewardedClosed", "", false}}));
}

// A replay whose launch answered later than the play's: an event waits for
// its listener and keeps its order; a question the play never asked is a
// divergence, answered no.
TEST_F(RecordedAdsTest, TheScriptWaitsForItsListenerAndCountsWhatThePlayNeverDid) {
    ScriptedMediation script({{2, "RewardedLoaded", "", false},
                              {2, "InterstitialFailedToLoad", "code 509: No fill", false},
                              {4, "IsRewardedAvailable", "", true}});
    Names heard;
    script.DeliverDue(3);
    EXPECT_FALSE(script.Listened());
    script.OnRewardedLoaded +=
        Platform::Listener<>(this, "loaded", [&] { heard.push_back("loaded"); });
    script.OnInterstitialFailedToLoad += Platform::Listener<const std::string&>(
        this, "failed", [&](const std::string& error) { heard.push_back(error); });
    EXPECT_TRUE(script.Listened());
    script.DeliverDue(4);
    EXPECT_EQ(heard, (Names{"loaded", "code 509: No fill"}));
    EXPECT_EQ(script.Divergences(), 2u) << "both came two frames late";
    EXPECT_TRUE(script.IsRewardedAvailable());
    EXPECT_TRUE(script.Through());
    EXPECT_FALSE(script.IsRewardedAvailable()) << "asked once more than in the play";
    EXPECT_FALSE(script.IsInterstitialAvailable());
    EXPECT_EQ(script.Divergences(), 4u);
}

}  // namespace
