// The interstitial pacing rule: the reports made on every check, the level
// and timer conditions, the adapter's readiness, and where the refusal
// reason goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ads/AdsFixture.hpp"

using Names = std::vector<std::string>;

namespace {

// Moves the clock, sets the fake adapter's readiness and asks the facade whether an ad may be
// shown. A check asks the adapter, reports the opportunity and the readiness, and then applies the
// level condition, the timer condition and the readiness in that order. The first that fails
// supplies the reason, written both to the caller's dictionary and to the cancellation event. Time
// accumulates within a test, so the order of the cases matters.
class PacingTest : public Testing::AdsTest {};

TEST_F(PacingTest, ChecksReportFirstAndRefuseOnTheFirstFailingCondition) {
    struct Case {
        const char* name;
        int level;
        float gameSeconds;  // since start-up; the cases run in this order
        bool ready;
        bool expected;
        const char* reason;  // null: no refusal
    };
    // Levels are passed counting from zero: 2 is the third level and is refused, 3 is the fourth
    // and passes. The second row fails both level and timer and expects the level reason, which
    // fixes their order. The rows at 59.75 and 60 seconds show that the interval's end itself
    // already counts as passed.
    const Case cases[] = {
        {"fifth level within the first minute", 4, 30, true, false, Ads::kTimerConditionNotMet},
        {"third level, timer failing too", 2, 30, true, false, Ads::kLevelConditionNotMet},
        {"just before the interval ends", 4, 59.75f, true, false, Ads::kTimerConditionNotMet},
        {"the interval has just ended", 4, 60, true, true, nullptr},
        {"third level after a minute", 2, 61, true, false, Ads::kLevelConditionNotMet},
        {"fourth level after a minute", 3, 61, true, true, nullptr},
        {"both conditions met, nothing ready", 4, 61, false, false, Ads::kInterstitialUnavailable},
    };
    LoadAll();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes a time since start-up, not a step, so the rows must not go back in time.
        PassUntil(c.gameSeconds);
        mediation->calls.clear();
        fakes.appEvents->Clear();
        mediation->interstitialReady = c.ready;
        auto d = LevelParams();
        EXPECT_EQ(Ads::IsInterstitialAvailable(c.level, d), c.expected);
        // The adapter is asked exactly once even when the level or the timer refuses, since its
        // readiness is reported in those cases too.
        EXPECT_EQ(mediation->Count("IsInterstitialAvailable"), 1);

        Names expected = {"fs_opportunity", c.ready ? "fs_ready" : "fs_not_ready"};
        if (c.reason) expected.push_back("fs_opportunity_cancelled");
        EXPECT_EQ(fakes.appEvents->Names(), expected);
        const auto* reason = d->TryGet("reason");
        if (c.reason) {
            ASSERT_NE(reason, nullptr);
            EXPECT_EQ(std::get<std::string>(*reason), c.reason);
            // The event carries the same reason as the dictionary, so the reason is in place
            // before the report is sent.
            EXPECT_EQ(fakes.appEvents->Events().back().Parameter("reason"), c.reason);
        } else {
            EXPECT_EQ(reason, nullptr);
        }
    }
}

TEST_F(PacingTest, ARefusalOverwritesAnEarlierReasonInTheCallersDictionary) {
    LoadAll();
    auto d = LevelParams();
    Ads::IsInterstitialAvailable(0, d);
    PassSeconds(61);
    Ads::IsInterstitialAvailable(5, d);
    // The first check fails on level 0. The second passes level and timer after 61 seconds but
    // finds the fake adapter not ready, which is its default.
    EXPECT_EQ(std::get<std::string>(*d->TryGet("reason")), Ads::kInterstitialUnavailable);
    // Three entries mean that the second reason replaced the first and was not added beside it.
    EXPECT_EQ(d->Count(), 3u);
}

TEST_F(PacingTest, WithoutADictionaryEveryReportIsStillMadeBare) {
    LoadAll();
    // Level 0 forces a refusal, the path that would otherwise write a reason into the dictionary.
    EXPECT_FALSE(Ads::IsInterstitialAvailable(0, nullptr));
    const auto events = fakes.appEvents->Events();
    ASSERT_EQ(events.size(), 3u);
    for (const auto& e : events) EXPECT_FALSE(e.parameters.has_value()) << e.name;
    EXPECT_EQ(events[2].name, "fs_opportunity_cancelled");
}

TEST_F(PacingTest, AClosedFullScreenAdRestartsTheInterval) {
    struct Case {
        const char* kind;
        void (*show)();
        void (*close)(Testing::FakeMediation&);
    };
    const Case cases[] = {
        {"rewarded", [] { Ads::ShowRewarded(LevelParams(), [] {}); },
         [](Testing::FakeMediation& m) { m.OnRewardedClosed.Raise(); }},
        {"interstitial", [] { Ads::ShowInterstitial(LevelParams()); },
         [](Testing::FakeMediation& m) { m.OnInterstitialClosed.Raise(); }},
    };
    LoadAll();
    mediation->interstitialReady = true;
    PassSeconds(100);
    // The second kind starts from the state the first one left: its last check found the interval
    // over, so the opening assertion holds again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_TRUE(Ads::IsInterstitialAvailable(4, LevelParams()));
        c.show();
        PassSeconds(10);  // the interval counts from the close, not the show
        c.close(*mediation);
        RunHandlers();
        EXPECT_FALSE(Ads::IsInterstitialAvailable(4, LevelParams()));
        // Were the interval counted from the show, 10 + 59.75 seconds would already exceed 60 and
        // the next check would pass.
        PassSeconds(59.75f);
        auto d = LevelParams();
        EXPECT_FALSE(Ads::IsInterstitialAvailable(4, d));
        EXPECT_EQ(std::get<std::string>(*d->TryGet("reason")), Ads::kTimerConditionNotMet);
        // Brings the time since the close to about 60.25 seconds, just past the limit.
        PassSeconds(0.5f);
        EXPECT_TRUE(Ads::IsInterstitialAvailable(4, LevelParams()));
    }
}

// No time passes and no level is given, yet the answer follows the adapter's flag alone. A refusal
// adds no reason, unlike the interstitial check.
TEST_F(PacingTest, RewardedAvailabilityHasNoPacing) {
    LoadAll();
    mediation->rewardedReady = true;
    EXPECT_TRUE(Ads::IsRewardedAvailable(nullptr));
    mediation->rewardedReady = false;
    auto d = LevelParams();
    EXPECT_FALSE(Ads::IsRewardedAvailable(d));
    EXPECT_EQ(fakes.appEvents->Names(),
              (Names{"rw_check", "rw_avaliable", "rw_check", "rw_not_avaliable"}));
    EXPECT_FALSE(d->Contains("reason"));
}

}  // namespace
