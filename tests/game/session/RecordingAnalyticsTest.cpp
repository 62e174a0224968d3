// Every moment of the table, called through the facade, reaches each provider:
// the app-events service under its event name, the attribution service when
// it is a milestone, and the run's recorder under the same name, with its
// number and a copy of the caller's dictionary.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/analytics/Analytics.hpp"
#include "framework/analytics/AnalyticsFixture.hpp"
#include "game/session/RecordingAnalytics.hpp"

using Lurkwood::Session::RecordedReport;
using Lurkwood::Session::RecordingAnalytics;
using Vantoril::AnalyticsSystem::Analytics;
using Vantoril::AnalyticsSystem::IAnalytics;
using Vantoril::AnalyticsSystem::Moment;
using Param = Analytics::Param;

namespace {

// What reaches a provider that maps moments from the table.
struct Seen {
    std::string member;
    std::int32_t number;
    // Kept only to compare identity with the caller's dictionary. It owns nothing, so it may be
    // compared only while the caller still holds the dictionary.
    const Vantoril::DataType::ParameterDictionary* param;
};

// Stands in for a provider that takes moments straight from the table. It overrides `OnMoment` and
// so sees the moment, number and dictionary as the facade passed them on; free-form events through
// `LogEvent` are ignored.
class MomentSpy final : public IAnalytics {
public:
    explicit MomentSpy(std::vector<Seen>& seen) : seen(seen) {}
    // Reports itself ready at once, so nothing has to wait for this provider.
    void Initialize(std::function<void()> done) override { done(); }
    void LogEvent(const std::string&, const Param&) override {}

private:
    void OnMoment(Moment moment, std::int32_t number, const Param& param) override {
        seen.push_back({std::string(Describe(moment).member), number, param.get()});
    }
    // Refers to the fixture's vector, which lets a test clear it between calls while the facade
    // owns the spy.
    std::vector<Seen>& seen;
};

// One call of the facade and what each provider should make of it. A moment may have several cases
// when its number decides what is sent.
struct MomentCase {
    const char* member;
    const char* numberName;  // "" for a moment without a number
    std::int32_t number;
    std::function<void(std::int32_t, const Param&)> call;
    // Checked twice: against what the app-events fake received and against the event name in the
    // recorder's report.
    const char* event;  // what the services are sent; "" for nothing
    // When true, exactly one token must reach the attribution fake; when false, none.
    bool tracked;       // an attribution milestone
};

// Lists every facade moment at least once, with extra rows where the number matters. Completing
// level number 9 sends "level_10_win" and number 3 sends "level_4_win", as the name counts from
// one, yet only the first is a milestone. Advert counts go into the name as they are: 10 rewarded
// adverts give "ad_imp_rw_10", while 2 send nothing.
std::vector<MomentCase> Moments() {
    using A = Analytics;
    // Gives moments without a number the same call signature as the others by dropping the number.
    // The function pointer is captured by value, so the returned callable outlives this function.
    const auto plain = [](void (*f)(const Param&)) {
        return [f](std::int32_t, const Param& d) { f(d); };
    };
    const auto numbered = [](void (*f)(std::int32_t, const Param&)) {
        return [f](std::int32_t n, const Param& d) { f(n, d); };
    };
    return {
        {"OnSkinUnlocked", "", 0, plain(A::OnSkinUnlocked), "skin_unlocked", false},
        {"OnStarBonus", "", 0, plain(A::OnStarBonus), "bonus_button", false},
        {"OnTutorialCompleted", "step", 0, numbered(A::OnTutorialCompleted), "tutorial_0_complete",
         true},
        {"OnTutorialCompleted", "step", 1, numbered(A::OnTutorialCompleted), "", false},
        {"OnTutorialStart", "lvl", 2, numbered(A::OnTutorialStart), "tutorial_start", false},
        {"OnTutorialEnded", "lvl", 2, numbered(A::OnTutorialEnded), "tutorial_end", false},
        {"OnLevelUp", "lvl", 3, numbered(A::OnLevelUp), "", false},
        {"OnLevelStart", "lvl", 3, numbered(A::OnLevelStart), "level_start", false},
        {"OnLevelEnded", "lvl", 3, numbered(A::OnLevelEnded), "level_end", false},
        {"OnLevelFailed", "lvl", 3, numbered(A::OnLevelFailed), "", false},
        {"OnLevelCompleted", "lvl", 9, numbered(A::OnLevelCompleted), "level_10_win", true},
        {"OnLevelCompleted", "lvl", 3, numbered(A::OnLevelCompleted), "level_4_win", false},
        {"OnChapterUnlocked", "", 0, plain(A::OnChapterUnlocked), "level_pack_unlock", false},
        {"OnLevelHint", "lvl", 3, numbered(A::OnLevelHint), "hint", false},
        {"OnLevelRetry", "lvl", 3, numbered(A::OnLevelRetry), "retry_button", false},
        {"OnLevelSkip", "lvl", 3, numbered(A::OnLevelSkip), "skip_level", false},
        {"OnCheckRewardedAvailable", "", 0, plain(A::OnCheckRewardedAvailable), "rw_check", false},
        {"OnCheckRewardedAvailableAvailable", "", 0, plain(A::OnCheckRewardedAvailableAvailable),
         "rw_avaliable", false},
        {"OnCheckRewardedAvailableUnavailable", "", 0,
         plain(A::OnCheckRewardedAvailableUnavailable), "rw_not_avaliable", false},
        {"OnLoadRewarded", "", 0, plain(A::OnLoadRewarded), "", false},
        {"OnShowRewarded", "count", 10, numbered(A::OnShowRewarded), "ad_imp_rw_10", true},
        {"OnShowRewarded", "count", 2, numbered(A::OnShowRewarded), "", false},
        {"OnRewardedLoaded", "", 0, plain(A::OnRewardedLoaded), "", false},
        {"OnRewardedFailedToLoad", "", 0, plain(A::OnRewardedFailedToLoad), "rw_show_load_failed",
         false},
        {"OnRewardedOpening", "", 0, plain(A::OnRewardedOpening), "rw_opened", false},
        {"OnRewardedFailedToShow", "", 0, plain(A::OnRewardedFailedToShow), "rw_show_load_failed",
         false},
        {"OnRewardedClicked", "", 0, plain(A::OnRewardedClicked), "", false},
        {"OnRewardedUserEarnedReward", "", 0, plain(A::OnRewardedUserEarnedReward), "", false},
        {"OnRewardedClosed", "", 0, plain(A::OnRewardedClosed), "rw_closed", false},
        {"OnCheckInterstitialAvailable", "", 0, plain(A::OnCheckInterstitialAvailable),
         "fs_opportunity", false},
        {"OnCheckInterstitialAvailableAvailable", "", 0,
         plain(A::OnCheckInterstitialAvailableAvailable), "fs_ready", false},
        {"OnCheckInterstitialAvailableUnavailable", "", 0,
         plain(A::OnCheckInterstitialAvailableUnavailable), "fs_not_ready", false},
        {"OnCheckInterstitialAvailableCanceled", "", 0,
         plain(A::OnCheckInterstitialAvailableCanceled), "fs_opportunity_cancelled", false},
        {"OnLoadInterstitial", "", 0, plain(A::OnLoadInterstitial), "fs_load", false},
        {"OnShowInterstitial", "count", 3, numbered(A::OnShowInterstitial), "ad_imp_is_3", true},
        {"OnShowInterstitial", "count", 4, numbered(A::OnShowInterstitial), "", false},
        {"OnInterstitialLoaded", "", 0, plain(A::OnInterstitialLoaded), "", false},
        {"OnInterstitialFailedToLoad", "", 0, plain(A::OnInterstitialFailedToLoad),
         "fs_load_failed", false},
        {"OnInterstitialOpening", "", 0, plain(A::OnInterstitialOpening), "fs_show", false},
        {"OnInterstitialFailedToShow", "", 0, plain(A::OnInterstitialFailedToShow),
         "fs_show_failed", false},
        {"OnInterstitialClicked", "", 0, plain(A::OnInterstitialClicked), "fs_clicked", false},
        {"OnInterstitialClosed", "", 0, plain(A::OnInterstitialClosed), "fs_closed", false},
        {"OnInterstitialLeavingApplication", "", 0, plain(A::OnInterstitialLeavingApplication), "",
         false},
    };
}

// Puts the service providers over fakes, the spy and the recorder behind one facade, so that a
// single call can be compared across all of them.
class RecordingAnalyticsTest : public Testing::AnalyticsTest {
protected:
    void SetUp() override {
        // The base set-up comes first, since the providers below are built on its fakes.
        AnalyticsTest::SetUp();
        std::vector<std::unique_ptr<IAnalytics>> providers;
        using namespace Vantoril::AnalyticsSystem;
        providers.push_back(std::make_unique<AttributionAnalytics>(
            fakes.attribution, Testing::ShippedBuildSettings()));
        providers.push_back(std::make_unique<AppEventsAnalytics>(fakes.appEvents));
        providers.push_back(std::make_unique<SocialAnalytics>(fakes.social));
        providers.push_back(std::make_unique<MomentSpy>(seen));
        // The clock is fixed at 1.25 s, so a report's time can only have come from this callback.
        providers.push_back(std::make_unique<RecordingAnalytics>(recorded, [] { return 1.25; }));
        Analytics::Reset(std::move(providers));
    }

    std::vector<Seen> seen;
    // Shared with the recorder, which moves into the facade; the test reads the reports through
    // its own pointer.
    std::shared_ptr<std::vector<RecordedReport>> recorded =
        std::make_shared<std::vector<RecordedReport>>();
};

// Makes each call of the table once and compares what the spy, the app-events fake, the
// attribution fake and the recorder each received.
TEST_F(RecordingAnalyticsTest, EveryMomentReachesEachProviderUnderItsEventName) {
    for (const auto& c : Moments()) {
        // Names the case in a failure with its number, as in "OnLevelCompleted(9)", because the
        // member alone does not tell apart rows of the same moment.
        SCOPED_TRACE(std::string(c.member) + "(" + std::to_string(c.number) + ")");
        // Everything is emptied before each call, so the counts below belong to one moment only.
        fakes.appEvents->Clear();
        fakes.attribution->Clear();
        seen.clear();
        recorded->clear();
        // Held until the end of the case: the spy's raw pointer is compared with this object
        // further down.
        const auto d = LevelParams();
        c.call(c.number, d);

        // Stops the test here if the moment arrived twice or not at all, since the lines below
        // read the first element.
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].member, c.member);
        EXPECT_EQ(seen[0].number, c.number);
        EXPECT_EQ(seen[0].param, d.get());  // the caller's object, not a copy

        // An empty event name turns into an empty list, so the comparison also proves that nothing
        // was sent. "hint" gives a list of one, which rules out a second event beside it.
        const std::vector<std::string> sent =
            *c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{};
        EXPECT_EQ(fakes.appEvents->Names(), sent);
        EXPECT_EQ(fakes.attribution->Tokens().size(), c.tracked ? 1u : 0u);

        ASSERT_EQ(recorded->size(), 1u);
        const RecordedReport& report = recorded->front();
        EXPECT_EQ(report.moment, c.member);
        // For a moment that sends no event the report still exists, with an empty event name.
        EXPECT_EQ(report.eventName, c.event);
        EXPECT_EQ(report.numberName, c.numberName);
        EXPECT_EQ(report.number, c.number);
        EXPECT_DOUBLE_EQ(report.t, 1.25);
        ASSERT_TRUE(report.params);
        // Compares contents, where the spy's check compared addresses: the recorder has to hold
        // equal values, not the same object.
        EXPECT_EQ(*report.params, *d);
    }
}

// Guards the table above: a moment added to `kMoments` without a case fails here, as does a case
// whose member is not in `kMoments`.
TEST_F(RecordingAnalyticsTest, TheCasesCoverEveryMomentOfTheTable) {
    std::set<std::string> covered;
    // A set, because moments with several cases, such as "OnShowRewarded", must count once.
    for (const auto& c : Moments()) covered.insert(c.member);
    std::set<std::string> listed;
    for (const auto& info : Vantoril::AnalyticsSystem::kMoments)
        listed.insert(std::string(info.member));
    EXPECT_EQ(covered, listed);
    // Two entries of `kMoments` with the same member name would merge in the set and leave it
    // smaller than the count.
    EXPECT_EQ(listed.size(), Vantoril::AnalyticsSystem::kMomentCount);
}

TEST_F(RecordingAnalyticsTest, ARecordKeepsTheDictionaryAsItWasWhenReported) {
    auto d = LevelParams();
    Analytics::OnLevelStart(0, d);
    // Changes the dictionary after it was reported; a recorder that merely shared the pointer
    // would now show "changed" in its first report.
    d->Set("level_id", std::string("changed"));
    Analytics::OnLevelEnded(0, nullptr);
    ASSERT_EQ(recorded->size(), 2u);
    // A newly made dictionary serves as the expected value, as `d` itself no longer holds the
    // original contents.
    EXPECT_EQ(*(*recorded)[0].params, *LevelParams());
    EXPECT_FALSE((*recorded)[1].params.has_value());  // no dictionary stays no dictionary
}

// A free-form event has no entry in the table, so the recorder files it under the moment
// "LogEvent" and keeps the caller's name as the event name. The app-events fake gets that name
// unchanged.
TEST_F(RecordingAnalyticsTest, LogEventIsRecordedUnderItsOwnName) {
    Analytics::LogEvent("custom_event", nullptr);
    ASSERT_EQ(recorded->size(), 1u);
    EXPECT_EQ((*recorded)[0].moment, "LogEvent");
    EXPECT_EQ((*recorded)[0].eventName, "custom_event");
    EXPECT_EQ(fakes.appEvents->Names(), std::vector<std::string>{"custom_event"});
}

}  // namespace
