// Showing full-screen ads: the bus announcements around them, the counters,
// the rewarded callbacks, failed shows, and which dictionary each report
// carries.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "framework/ads/AdsFixture.hpp"
#include "framework/core/SoundManager.hpp"
#include "platform/audio/Audio.hpp"

using Names = std::vector<std::string>;
using Vantoril::AdsSystem::Ads;
using Vantoril::DataStorage::GameData;
using Vantoril::Observer::EventDispatcher;
using Vantoril::Observer::EventListener;

namespace {

// Requests shows through the facade, raises the adapter's answers and compares what comes out at
// three places: the bus announcements in the trace, the adapter's call list and the analytics
// events. A show announces AdsShowing, raises its counter and then calls the adapter. Opening,
// reward, close and failure come back as queued events and take effect once handlers run. The
// dictionary of the latest request is shared by the reports and the reload that follow it.
class ShowTest : public Testing::AdsTest {
protected:
    // Differs from the level parameters used for loading, which carry forest_04, so a report shows
    // which request its dictionary came from.
    static Vantoril::DataType::ParameterDictionaryPtr ShowParams() {
        auto d = std::make_shared<Vantoril::DataType::ParameterDictionary>();
        d->Add("location", std::string("7"));
        d->Add("level_id", std::string("forest_07"));
        return d;
    }
};

TEST_F(ShowTest, ClosingARewardedAdAnnouncesTheCloseBeforeItsCallbackAndReloadsWithTheShowParams) {
    LoadAll();
    Ads::ShowRewarded(
        ShowParams(), [this] { trace.push_back("reward"); }, [this] { trace.push_back("closed"); });
    EXPECT_EQ(trace, (Names{"AdsShowing"}));
    mediation->OnRewardedClosed.Raise();
    RunHandlers();
    // The callback runs after the announcement, so it already finds the ad declared closed. The
    // reward callback is missing because no reward was raised.
    EXPECT_EQ(trace, (Names{"AdsShowing", "AdsClosed", "closed"}));
    EXPECT_EQ(mediation->calls, (Names{"ShowRewarded", "LoadRewarded"}));
    // Index 0 is the impression report made by the show itself.
    EXPECT_EQ(fakes.appEvents->Events().at(1).name, "rw_closed");
    EXPECT_EQ(fakes.appEvents->Events().at(1).Parameter("level_id"), "forest_07");
    // The show's dictionary is now the load's: a failed reload reports it.
    mediation->OnRewardedFailedToLoad.Raise(std::string("code 509: No fill"));
    RunHandlers();
    EXPECT_EQ(fakes.appEvents->Events().back().Parameter("level_id"), "forest_07");
}

TEST_F(ShowTest, ClosingAnInterstitialAnnouncesTheCloseFirstAndReloadsWithTheShowParams) {
    LoadAll();
    Ads::ShowInterstitial(ShowParams());
    mediation->OnInterstitialClosed.Raise();
    RunHandlers();
    EXPECT_EQ(trace, (Names{"AdsShowing", "AdsClosed"}));
    EXPECT_EQ(fakes.appEvents->Names(), (Names{"ad_imp_is_1", "fs_closed", "fs_load"}));
    // The reload after the close already reports the show's dictionary, not the one given to
    // LoadAll.
    EXPECT_EQ(fakes.appEvents->Events().back().Parameter("level_id"), "forest_07");
    EXPECT_EQ(mediation->calls, (Names{"ShowInterstitial", "LoadInterstitial"}));
}

TEST_F(ShowTest, ARewardReportedAfterTheCloseIsStillGrantedOnce) {
    LoadAll();
    int rewards = 0;
    Ads::ShowRewarded(ShowParams(), [&] { ++rewards; });
    mediation->OnRewardedClosed.Raise();
    mediation->OnRewardedUserEarnedReward.Raise();
    mediation->OnRewardedUserEarnedReward.Raise();
    // Three queued events take three frames. The reward callback outlives the close handler and is
    // used up by the first reward, so the second finds nothing to grant.
    RunHandlers(3);
    EXPECT_EQ(rewards, 1);
}

TEST_F(ShowTest, ARewardedAdClosedWithoutItsRewardGrantsNothing) {
    LoadAll();
    int rewards = 0;
    Ads::ShowRewarded(ShowParams(), [&] { ++rewards; });
    mediation->OnRewardedClosed.Raise();
    // Two frames more than the one queued close needs, so a late grant would show up as well.
    RunHandlers(3);
    EXPECT_EQ(rewards, 0);
    // The next request replaces the pending reward.
    int second = 0;
    Ads::ShowRewarded(ShowParams(), [&] { ++second; });
    mediation->OnRewardedUserEarnedReward.Raise();
    RunHandlers();
    // The first callback is dropped when the second show is requested, so the reward goes to the
    // request that is current when it arrives.
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(second, 1);
}

// Takes its snapshots from inside the adapter's show call, the one moment at which the order of
// counting, reporting and asking can be seen.
TEST_F(ShowTest, CountersAreRaisedAndReportedBeforeTheAdapterIsAsked) {
    struct Case {
        const char* kind;
        void (*show)();
        std::int32_t (*count)();
        // Three shows give two reports, for the first and the third; the second raises the counter
        // silently.
        Names events;  // of the three requests
        const char* firstToken;
    };
    const Case cases[] = {
        {"rewarded",
         [] { Ads::ShowRewarded(nullptr, nullptr); },
         &GameData::RewardedCount,
         {"ad_imp_rw_1", "ad_imp_rw_3"},
         "h5vnok"},
        {"interstitial",
         [] { Ads::ShowInterstitial(nullptr); },
         &GameData::InterstitialCount,
         {"ad_imp_is_1", "ad_imp_is_3"},
         "f3ymgh"},
    };
    LoadAll();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        fakes.appEvents->Clear();
        fakes.attribution->Clear();
        // Filled by the hook below, one entry for each show that reaches the adapter.
        std::vector<std::int32_t> seenByAdapter;
        std::vector<std::size_t> reportsBefore;
        // Captures the loop's locals by reference, so it is replaced in the next round before
        // another show runs.
        mediation->onShow = [&] {
            seenByAdapter.push_back(c.count());
            reportsBefore.push_back(fakes.attribution->Tokens().size());
        };
        for (int i = 0; i < 3; ++i) c.show();
        EXPECT_EQ(seenByAdapter, (std::vector<std::int32_t>{1, 2, 3}));
        // The first show has its report out before the adapter is asked, the second adds none, and
        // the third makes it two: 1, 1, 2.
        EXPECT_EQ(reportsBefore, (std::vector<std::size_t>{1, 1, 2}));
        EXPECT_EQ(fakes.appEvents->Names(), c.events);
        EXPECT_EQ(fakes.attribution->Tokens().front(), c.firstToken);
    }
}

TEST_F(ShowTest, CountersAtTheirLimitStayThere) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    LoadAll();
    // Starting at the largest 32-bit value, one more increment would overflow a signed integer, so
    // the facade has to stop counting there.
    GameData::SetRewardedCount(kMax);
    GameData::SetInterstitialCount(kMax);
    Ads::ShowRewarded(nullptr, nullptr);
    Ads::ShowInterstitial(nullptr);
    EXPECT_EQ(GameData::RewardedCount(), kMax);
    EXPECT_EQ(GameData::InterstitialCount(), kMax);
}

// One kind of full-screen ad together with the way its show fails. The reloads field is the number
// of times reloadCall is expected on the adapter once the failure has been handled.
struct FailedShowCase {
    const char* kind;
    void (*show)();
    void (*fail)(Testing::FakeMediation&);
    const char* event;
    int reloads;
    const char* reloadCall;
};

// Shared by the tests below for both kinds. The shows pass a dictionary of their own, so a failure
// has somewhere to take its parameters from.
const FailedShowCase kFailedShows[] = {
    {"interstitial", [] { Ads::ShowInterstitial(Testing::AnalyticsTest::LevelParamsFor("4")); },
     [](Testing::FakeMediation& m) {
         m.OnInterstitialFailedToShow.Raise(std::string("code 520: No interstitial is ready"));
     },
     "fs_show_failed", 0, "LoadInterstitial"},
    {"rewarded", [] { Ads::ShowRewarded(Testing::AnalyticsTest::LevelParamsFor("4"), [] {}); },
     [](Testing::FakeMediation& m) {
         m.OnRewardedFailedToShow.Raise(std::string("code 520: No interstitial is ready"));
     },
     "rw_show_load_failed", 1, "LoadRewarded"},
};

TEST_F(ShowTest, AFailedShowIsReportedWithItsErrorThenAnnouncedAsClosed) {
    LoadAll();
    // Holds the latest analytics event at the moment AdsClosed is announced; finding the failure
    // there proves that it was reported first.
    std::vector<std::string> reportedAtClose;
    EventDispatcher::AddListener(EventType::AdsClosed,
                                 EventListener(this, "close", [&](EventType, const std::any&) {
                                     reportedAtClose.push_back(fakes.appEvents->Names().back());
                                 }));
    for (const auto& c : kFailedShows) {
        SCOPED_TRACE(c.kind);
        trace.clear();
        reportedAtClose.clear();
        // The reload count below is for one case, so calls from the previous case must not remain.
        mediation->calls.clear();
        c.show();
        c.fail(*mediation);
        RunHandlers();
        EXPECT_EQ(trace, (Names{"AdsShowing", "AdsClosed"}));
        EXPECT_EQ(reportedAtClose, (Names{c.event}));
        // The failure is still the last event, even for the rewarded kind, whose reload has
        // already been requested by then.
        const auto failure = fakes.appEvents->Events().back();
        EXPECT_EQ(failure.Parameter("error"), "code 520: No interstitial is ready");
        // A rewarded failure reloads at once, without a delay; an interstitial one does not.
        EXPECT_EQ(mediation->Count(c.reloadCall), c.reloads);
        EXPECT_FALSE(log.Contains(Platform::LogLevel::Info, "DelayLoadRewarded, 5"));
    }
}

TEST_F(ShowTest, AFailedShowRestoresTheSound) {
    Platform::Audio::UseNullBackend();
    auto* sound = Create("Sound")->AddComponent<Vantoril::GameCore::SoundManager>();
    sound->Initialize();
    LoadAll();
    for (const auto& c : kFailedShows) {
        SCOPED_TRACE(c.kind);
        c.show();
        // The show mutes at once, before the adapter has answered, which is why a failure has to
        // undo it.
        EXPECT_TRUE(sound->sfx->Muted());
        c.fail(*mediation);
        // The failure is queued like other adapter events, so the sound returns when its handler
        // runs and not when it is raised.
        RunHandlers();
        EXPECT_FALSE(sound->sfx->Muted());
    }
}

// A full-screen ad of ours that is up, of either kind.
struct ShownAd {
    const char* kind;
    void (*show)();
    void (*open)(Testing::FakeMediation&);
    void (*close)(Testing::FakeMediation&);
};

// Opening is listed apart from showing because the ad counts as up once its opening has been
// handled.
const ShownAd kShownAds[] = {
    {"interstitial", [] { Ads::ShowInterstitial(Testing::AnalyticsTest::LevelParamsFor("4")); },
     [](Testing::FakeMediation& m) { m.OnInterstitialOpening.Raise(); },
     [](Testing::FakeMediation& m) { m.OnInterstitialClosed.Raise(); }},
    {"rewarded", [] { Ads::ShowRewarded(Testing::AnalyticsTest::LevelParamsFor("4"), [] {}); },
     [](Testing::FakeMediation& m) { m.OnRewardedOpening.Raise(); },
     [](Testing::FakeMediation& m) { m.OnRewardedClosed.Raise(); }},
};

// A second request while an ad is up fails ("another ad is showing"): the
// sound stays off until the ad on screen closes.
TEST_F(ShowTest, AShowFailedWhileOurAdIsUpIsClosedOnlyByThatAdsClose) {
    Platform::Audio::UseNullBackend();
    auto* sound = Create("Sound")->AddComponent<Vantoril::GameCore::SoundManager>();
    sound->Initialize();
    LoadAll();
    // Runs the four pairings, including a refused request of the same kind as the ad on screen.
    for (const auto& up : kShownAds) {
        for (const auto& second : kFailedShows) {
            SCOPED_TRACE(std::string(up.kind) + " up, " + second.kind + " refused");
            trace.clear();
            up.show();
            up.open(*mediation);
            // The opening must be handled before the second request. Without it the failure would
            // look like that of a lone show and be announced as a close.
            RunHandlers();
            second.show();
            second.fail(*mediation);
            RunHandlers();
            // Both requests were announced, but the refused one adds no AdsClosed.
            EXPECT_EQ(trace, (Names{"AdsShowing", "AdsShowing"}));
            EXPECT_TRUE(sound->sfx->Muted());
            up.close(*mediation);
            RunHandlers();
            // Two AdsShowing are balanced by a single AdsClosed, and that one is enough to bring
            // the sound back; the mute does not count requests.
            EXPECT_EQ(trace, (Names{"AdsShowing", "AdsShowing", "AdsClosed"}));
            EXPECT_FALSE(sound->sfx->Muted());
        }
    }
}

TEST_F(ShowTest, HandlersReportTheDictionaryOfTheLatestRequest) {
    LoadAll();
    Ads::ShowInterstitial(LevelParams());
    // Raised but not handled: the event sits in the queue while the next request changes the
    // dictionary.
    mediation->OnInterstitialOpening.Raise();
    // A newer request lands before the queued handler runs.
    Ads::ShowInterstitial(ShowParams());
    RunHandlers();
    EXPECT_EQ(fakes.appEvents->Events().back().name, "fs_show");
    // The dictionary is looked up when the handler runs, so the opening of the first ad is
    // reported with the second request's level.
    EXPECT_EQ(fakes.appEvents->Events().back().Parameter("level_id"), "forest_07");
}

}  // namespace
