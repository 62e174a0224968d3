// Reloads after failed loads: a delay that grows by five seconds up to thirty,
// never shrinks, counts real time and reloads with the failed request's
// dictionary.
#include <gtest/gtest.h>

#include <string>

#include "framework/ads/AdsFixture.hpp"
#include "platform/time/Time.hpp"

using Platform::LogLevel;

namespace {

// Raises load failures on the fake adapter and counts the load calls that come back from the
// facade. A handled failure logs the chosen delay, waits it out and then loads again with the
// dictionary in use. Handlers must run before time is stepped, because the wait starts when the
// failure is handled and not when it is raised. The last two tests look at what a failure reports
// and at the banner's showing flag.
class RetryTest : public Testing::AdsTest {};

TEST_F(RetryTest, InterstitialRetriesWaitGrowingRealTimeWhileTheGameIsPaused) {
    LoadAll();
    // Stops game time, so a wait measured in game time would never end; the final comparison
    // confirms that game time stood still throughout.
    Platform::Time::SetTimeScale(0);
    const double gameTimeBefore = Platform::Time::GameTime();
    int attempt = 0;
    // The second 30 shows that the delay stays at its cap and does not grow to 35.
    for (const float delay : {5.f, 10.f, 15.f, 20.f, 25.f, 30.f, 30.f}) {
        SCOPED_TRACE(delay);
        ++attempt;
        mediation->OnInterstitialFailedToLoad.Raise(std::string("code 509: No fill"));
        RunHandlers();
        EXPECT_TRUE(log.Contains(
            LogLevel::Info, "DelayLoadInterstitial, " + std::to_string(static_cast<int>(delay))));
        // Frames are a quarter of a second, so a delay of 5 takes 20 of them: after 19 no reload
        // has been made, and the 20th brings it.
        const int frames = static_cast<int>(delay * 4);
        StepFrames(frames - 1, 0.25f);
        EXPECT_EQ(mediation->Count("LoadInterstitial"), attempt - 1);
        StepFrames(1, 0.25f);
        // Stops the test on a mismatch, since later rounds compare against the same running count.
        ASSERT_EQ(mediation->Count("LoadInterstitial"), attempt);
        // The reload asks with the dictionary the failed load carried.
        const auto loads = fakes.appEvents->Events();
        ASSERT_FALSE(loads.empty());
        EXPECT_EQ(loads.back().name, "fs_load");
        EXPECT_EQ(loads.back().Parameter("level_id"), "forest_04");
        // The third wait was 15 seconds; after this success the next round still expects 20, not a
        // fresh 5.
        if (attempt == 3) {
            // A success in between does not shorten the next wait.
            mediation->OnInterstitialLoaded.Raise();
            RunHandlers();
        }
    }
    EXPECT_EQ(Platform::Time::GameTime(), gameTimeBefore);
}

TEST_F(RetryTest, EachKindKeepsItsOwnDelay) {
    LoadAll();
    mediation->OnBannerFailedToLoad.Raise(std::string("code 509: No fill"));
    mediation->OnInterstitialFailedToLoad.Raise(std::string("code 509: No fill"));
    mediation->OnInterstitialFailedToLoad.Raise(std::string("code 509: No fill"));
    mediation->OnRewardedFailedToLoad.Raise(std::string("code 509: No fill"));
    // Four failures were raised and one handler runs per frame, so four frames are needed.
    RunHandlers(4);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "DelayLoadBanner, 5"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "DelayLoadInterstitial, 5"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "DelayLoadInterstitial, 10"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "DelayLoadRewarded, 5"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "OnRewardedFailedToLoad, code 509: No fill"));
    // Both interstitial waits run side by side from nearly the same moment, 5 and 10 seconds long.
    // The first reload comes now and the second five seconds later, not fifteen seconds after the
    // start.
    PassSeconds(5);
    EXPECT_EQ(mediation->Count("LoadBanner"), 1);
    EXPECT_EQ(mediation->Count("LoadRewarded"), 1);
    EXPECT_EQ(mediation->Count("LoadInterstitial"), 1);  // the first of the two
    PassSeconds(5);
    EXPECT_EQ(mediation->Count("LoadInterstitial"), 2);
}

TEST_F(RetryTest, ALoadFailureReportsTheErrorInACopyOnly) {
    struct Case {
        const char* kind;
        void (*fail)(Testing::FakeMediation&);
        const char* event;
    };
    // A failed rewarded load is reported under the same name that a failed rewarded show uses.
    const Case cases[] = {
        {"interstitial",
         [](Testing::FakeMediation& m) { m.OnInterstitialFailedToLoad.Raise(std::string("boom")); },
         "fs_load_failed"},
        {"rewarded",
         [](Testing::FakeMediation& m) { m.OnRewardedFailedToLoad.Raise(std::string("boom")); },
         "rw_show_load_failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        auto d = LevelParams();
        Ads::LoadAll(d);
        // Leaves the failure's report as the single event to be counted.
        fakes.appEvents->Clear();
        c.fail(*mediation);
        RunHandlers();
        const auto events = fakes.appEvents->Events();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].name, c.event);
        EXPECT_EQ(events[0].Parameter("error"), "boom");
        EXPECT_EQ(events[0].Parameter("level_id"), "forest_04");
        // The facade holds this very dictionary for later reloads, so an error written into it
        // would leak into their reports.
        EXPECT_FALSE(d->Contains("error"));
    }
}

TEST_F(RetryTest, ALoadedBannerIsShownAndStaysMarkedShowing) {
    LoadAll();
    EXPECT_FALSE(Ads::BannerShowing());
    mediation->OnBannerLoaded.Raise();
    RunHandlers();
    EXPECT_EQ(mediation->Count("ShowBanner"), 1);
    EXPECT_TRUE(Ads::BannerShowing());
    // Closing what a banner opened leaves the banner itself in place, so the flag stays set.
    mediation->OnBannerClosed.Raise();
    RunHandlers();
    EXPECT_TRUE(Ads::BannerShowing());
}

}  // namespace
