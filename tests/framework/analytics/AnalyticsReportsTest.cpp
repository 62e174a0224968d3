// What each report becomes at the three services: the app-events names and
// parameters, the attribution milestones and their tokens, and the reports
// that send nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/analytics/Analytics.hpp"
#include "framework/analytics/AnalyticsFixture.hpp"

using Vantoril::AnalyticsSystem::Analytics;
using Vantoril::DataType::ParameterDictionary;
using Param = Analytics::Param;

namespace {

using ReportsTest = Testing::AnalyticsTest;

// The tests call reports on the Analytics facade and compare what the fake app-events and
// attribution services recorded. Two tables carry most of the work: one pairs reports with event
// names, the other pairs milestone values with both an event and a token. Results are read
// straight after the call, with no frame stepped, so a report has to reach the fakes before it
// returns. The fakes keep their records between calls, so the loops clear them before each case.
// The remaining tests cover parameters, the log and absent tokens.
struct NameCase {
    const char* report;
    // Holds a generic lambda, which lets rows with different argument lists share one signature;
    // any number a report needs is fixed inside the lambda.
    std::function<void(const Param&)> call;
    const char* event;  // null: the report sends nothing
};

// Names are compared character by character with what the service receives, so a change of
// spelling has to be made here and in the facade together. Numbered reports use values that do
// send something: OnLevelCompleted(1) becomes level_2_win, because the event counts levels from
// one and the argument from zero.
std::vector<NameCase> NameTable() {
    using A = Analytics;
    return {
        {"OnSkinUnlocked", [](auto& d) { A::OnSkinUnlocked(d); }, "skin_unlocked"},
        {"OnStarBonus", [](auto& d) { A::OnStarBonus(d); }, "bonus_button"},
        {"OnTutorialStart", [](auto& d) { A::OnTutorialStart(0, d); }, "tutorial_start"},
        {"OnTutorialEnded", [](auto& d) { A::OnTutorialEnded(0, d); }, "tutorial_end"},
        {"OnLevelUp", [](auto& d) { A::OnLevelUp(3, d); }, nullptr},
        {"OnLevelStart", [](auto& d) { A::OnLevelStart(3, d); }, "level_start"},
        {"OnLevelEnded", [](auto& d) { A::OnLevelEnded(3, d); }, "level_end"},
        {"OnLevelFailed", [](auto& d) { A::OnLevelFailed(3, d); }, nullptr},
        {"OnLevelCompleted", [](auto& d) { A::OnLevelCompleted(1, d); }, "level_2_win"},
        {"OnChapterUnlocked", [](auto& d) { A::OnChapterUnlocked(d); }, "level_pack_unlock"},
        {"OnLevelHint", [](auto& d) { A::OnLevelHint(3, d); }, "hint"},
        {"OnLevelRetry", [](auto& d) { A::OnLevelRetry(3, d); }, "retry_button"},
        {"OnLevelSkip", [](auto& d) { A::OnLevelSkip(3, d); }, "skip_level"},
        {"OnCheckRewardedAvailable", [](auto& d) { A::OnCheckRewardedAvailable(d); }, "rw_check"},
        {"OnCheckRewardedAvailableAvailable",
         [](auto& d) { A::OnCheckRewardedAvailableAvailable(d); }, "rw_avaliable"},
        {"OnCheckRewardedAvailableUnavailable",
         [](auto& d) { A::OnCheckRewardedAvailableUnavailable(d); }, "rw_not_avaliable"},
        {"OnLoadRewarded", [](auto& d) { A::OnLoadRewarded(d); }, nullptr},
        {"OnShowRewarded(3)", [](auto& d) { A::OnShowRewarded(3, d); }, "ad_imp_rw_3"},
        {"OnRewardedLoaded", [](auto& d) { A::OnRewardedLoaded(d); }, nullptr},
        {"OnRewardedFailedToLoad", [](auto& d) { A::OnRewardedFailedToLoad(d); },
         "rw_show_load_failed"},
        {"OnRewardedOpening", [](auto& d) { A::OnRewardedOpening(d); }, "rw_opened"},
        {"OnRewardedFailedToShow", [](auto& d) { A::OnRewardedFailedToShow(d); },
         "rw_show_load_failed"},
        {"OnRewardedClicked", [](auto& d) { A::OnRewardedClicked(d); }, nullptr},
        {"OnRewardedUserEarnedReward", [](auto& d) { A::OnRewardedUserEarnedReward(d); }, nullptr},
        {"OnRewardedClosed", [](auto& d) { A::OnRewardedClosed(d); }, "rw_closed"},
        {"OnCheckInterstitialAvailable", [](auto& d) { A::OnCheckInterstitialAvailable(d); },
         "fs_opportunity"},
        {"OnCheckInterstitialAvailableAvailable",
         [](auto& d) { A::OnCheckInterstitialAvailableAvailable(d); }, "fs_ready"},
        {"OnCheckInterstitialAvailableUnavailable",
         [](auto& d) { A::OnCheckInterstitialAvailableUnavailable(d); }, "fs_not_ready"},
        {"OnCheckInterstitialAvailableCanceled",
         [](auto& d) { A::OnCheckInterstitialAvailableCanceled(d); }, "fs_opportunity_cancelled"},
        {"OnLoadInterstitial", [](auto& d) { A::OnLoadInterstitial(d); }, "fs_load"},
        {"OnShowInterstitial(5)", [](auto& d) { A::OnShowInterstitial(5, d); }, "ad_imp_is_5"},
        {"OnInterstitialLoaded", [](auto& d) { A::OnInterstitialLoaded(d); }, nullptr},
        {"OnInterstitialFailedToLoad", [](auto& d) { A::OnInterstitialFailedToLoad(d); },
         "fs_load_failed"},
        {"OnInterstitialOpening", [](auto& d) { A::OnInterstitialOpening(d); }, "fs_show"},
        {"OnInterstitialFailedToShow", [](auto& d) { A::OnInterstitialFailedToShow(d); },
         "fs_show_failed"},
        {"OnInterstitialClicked", [](auto& d) { A::OnInterstitialClicked(d); }, "fs_clicked"},
        {"OnInterstitialClosed", [](auto& d) { A::OnInterstitialClosed(d); }, "fs_closed"},
        {"OnInterstitialLeavingApplication",
         [](auto& d) { A::OnInterstitialLeavingApplication(d); }, nullptr},
    };
}

TEST_F(ReportsTest, EachReportSendsItsAppEventWithTheCallersParameters) {
    for (const auto& c : NameTable()) {
        SCOPED_TRACE(c.report);
        // Removes the previous row's event; without this the size check below would fail from the
        // second sending row on.
        fakes.appEvents->Clear();
        auto d = LevelParams();
        c.call(d);
        const auto events = fakes.appEvents->Events();
        if (!c.event) {
            // A null name is an expectation in itself: the report must leave app events untouched.
            EXPECT_TRUE(events.empty());
            continue;
        }
        // An assertion that stops the test, because the lines below index the first event.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].name, c.event);
        ASSERT_TRUE(events[0].parameters.has_value());
        // The comparison covers order as well as content, so a parameter added, dropped or moved
        // on the way fails it. The second value is "forest_0" joined with the level number "4".
        EXPECT_EQ(*events[0].parameters, (std::vector<std::pair<std::string, std::string>>{
                                             {"location", "4"}, {"level_id", "forest_04"}}));
    }
}

// The error text is the one thing that tells these two events apart at the service. The load
// failure is sent first, so it is event 0 and the show failure is event 1.
TEST_F(ReportsTest, BothRewardedFailuresShareOneNameAndDifferOnlyInTheirDictionaries) {
    auto loadFailure = LevelParams();
    loadFailure->Set("error", std::string("code 509: No fill"));
    auto showFailure = LevelParams();
    showFailure->Set("error", std::string("code 520: No rewarded ad is available"));
    Analytics::OnRewardedFailedToLoad(loadFailure);
    Analytics::OnRewardedFailedToShow(showFailure);
    const auto events = fakes.appEvents->Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "rw_show_load_failed");
    EXPECT_EQ(events[1].name, "rw_show_load_failed");
    EXPECT_EQ(events[0].Parameter("error"), "code 509: No fill");
    EXPECT_EQ(events[1].Parameter("error"), "code 520: No rewarded ad is available");
}

// The two expectations are independent: a value may send an event and a token, an event alone, or
// neither.
struct MilestoneCase {
    const char* report;
    std::function<void(const Param&)> call;
    const char* event;  // app events; null: none
    const char* token;  // attribution; null: none
};

TEST_F(ReportsTest, MilestonesTrackTheirTokensAndOtherValuesTrackNothing) {
    using A = Analytics;
    // Values between the milestones are included to show where each service stops. Level index 1
    // sends level_2_win but no token, while index 2 sends level_3_win with one. For ads both
    // services follow the same counts: a third rewarded ad sends an event and a token, a second
    // sends neither.
    const std::vector<MilestoneCase> cases = {
        {"tutorial step 0", [](auto& d) { A::OnTutorialCompleted(0, d); }, "tutorial_0_complete",
         "t3kqvb"},
        {"tutorial step 1", [](auto& d) { A::OnTutorialCompleted(1, d); }, nullptr, nullptr},
        {"level index 0", [](auto& d) { A::OnLevelCompleted(0, d); }, "level_1_win", "m2hwxr"},
        {"level index 1", [](auto& d) { A::OnLevelCompleted(1, d); }, "level_2_win", nullptr},
        {"level index 2", [](auto& d) { A::OnLevelCompleted(2, d); }, "level_3_win", "c4fjut"},
        {"level index 4", [](auto& d) { A::OnLevelCompleted(4, d); }, "level_5_win", "z6pled"},
        {"level index 9", [](auto& d) { A::OnLevelCompleted(9, d); }, "level_10_win", "q8rtas"},
        {"level index 10", [](auto& d) { A::OnLevelCompleted(10, d); }, "level_11_win", nullptr},
        {"rewarded 1", [](auto& d) { A::OnShowRewarded(1, d); }, "ad_imp_rw_1", "h5vnok"},
        {"rewarded 2", [](auto& d) { A::OnShowRewarded(2, d); }, nullptr, nullptr},
        {"rewarded 3", [](auto& d) { A::OnShowRewarded(3, d); }, "ad_imp_rw_3", "u7ximc"},
        {"rewarded 5", [](auto& d) { A::OnShowRewarded(5, d); }, "ad_imp_rw_5", "b2wqef"},
        {"rewarded 10", [](auto& d) { A::OnShowRewarded(10, d); }, "ad_imp_rw_10", "k9sdul"},
        {"rewarded 11", [](auto& d) { A::OnShowRewarded(11, d); }, nullptr, nullptr},
        {"interstitial 1", [](auto& d) { A::OnShowInterstitial(1, d); }, "ad_imp_is_1", "f3ymgh"},
        {"interstitial 3", [](auto& d) { A::OnShowInterstitial(3, d); }, "ad_imp_is_3", "x4olpt"},
        {"interstitial 4", [](auto& d) { A::OnShowInterstitial(4, d); }, nullptr, nullptr},
        {"interstitial 5", [](auto& d) { A::OnShowInterstitial(5, d); }, "ad_imp_is_5", "e6bvrn"},
        {"interstitial 10", [](auto& d) { A::OnShowInterstitial(10, d); }, "ad_imp_is_10",
         "w5cajd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        fakes.appEvents->Clear();
        // Both fakes are cleared, since each case compares the complete list from each service.
        fakes.attribution->Clear();
        c.call(LevelParams());
        // A null expectation turns into an empty list, so silence is checked and not skipped.
        EXPECT_EQ(fakes.appEvents->Names(),
                  c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{});
        EXPECT_EQ(fakes.attribution->Tokens(),
                  c.token ? std::vector<std::string>{c.token} : std::vector<std::string>{});
    }
}

// The dictionary passed here is filled on purpose. An absent parameter list therefore shows that
// the report drops it, and not that there was nothing to send.
TEST_F(ReportsTest, TheFirstTutorialIsReportedWithoutParametersEvenWhenGivenSome) {
    Analytics::OnTutorialCompleted(0, LevelParams());
    const auto events = fakes.appEvents->Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FALSE(events[0].parameters.has_value());
}

TEST_F(ReportsTest, NoDictionaryIsABareEventAndNumbersTravelAsText) {
    // A null dictionary must arrive as no parameter list at all, which the optional keeps distinct
    // from an empty list.
    Analytics::OnLevelStart(0, nullptr);
    // One value each of float, double, int and string. The double 0.1 has no exact binary form, so
    // expecting "0.1" also pins the short text form, and the expected list keeps the order in
    // which the entries are given here.
    auto d = std::make_shared<ParameterDictionary>(ParameterDictionary{
        {"time", 1.5f}, {"ratio", 0.1}, {"stars", 3}, {"skin", std::string("fox")}});
    Analytics::OnLevelEnded(0, d);
    const auto events = fakes.appEvents->Events();
    ASSERT_EQ(events.size(), 2u);
    // Nothing was cleared between the two reports, so event 0 is the level start and event 1 the
    // level end.
    EXPECT_FALSE(events[0].parameters.has_value());
    EXPECT_EQ(*events[1].parameters,
              (std::vector<std::pair<std::string, std::string>>{
                  {"time", "1.5"}, {"ratio", "0.1"}, {"stars", "3"}, {"skin", "fox"}}));
    // The log line carries the dictionary's text form.
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Info,
                             "AppEventsAnalytics.LogEvent, level_end, [time, 1.5], [ratio, 0.1], "
                             "[stars, 3], [skin, fox]"));
}

TEST_F(ReportsTest, TokensNeverReachTheLog) {
    // These are the ad counts that have tokens, and the level indices below are those of levels 1,
    // 3, 5 and 10, so every milestone is exercised.
    for (int count : {1, 3, 5, 10}) {
        Analytics::OnShowRewarded(count, nullptr);
        Analytics::OnShowInterstitial(count, nullptr);
    }
    for (int level : {0, 2, 4, 9}) Analytics::OnLevelCompleted(level, nullptr);
    Analytics::OnTutorialCompleted(0, nullptr);
    // Four counts for two kinds of ad make 8, four levels make 12 and the tutorial makes 13.
    // Asserting the number first matters: with no tokens recorded, the search below would pass
    // without checking anything.
    ASSERT_EQ(fakes.attribution->Tokens().size(), 13u);
    for (const auto& line : log.Lines())
        for (const auto& token : fakes.attribution->Tokens())
            EXPECT_EQ(line.text.find(token), std::string::npos) << line.text;
}

TEST_F(ReportsTest, AMissingTokenIsNamedOnceAndThatMilestoneIsSkipped) {
    Platform::BuildSettings partial = Testing::ShippedBuildSettings();
    Platform::BuildSettings without;
    // Built up from empty by copying everything but one token. The loop goes through kMilestones,
    // so a milestone added there is copied too and level_1_win stays the only gap.
    without.SetAdNetworkAppKey(partial.AdNetworkAppKey());
    for (const char* name : Vantoril::AnalyticsSystem::AttributionAnalytics::kMilestones)
        if (std::string(name) != "level_1_win")
            without.SetAttributionToken(name, partial.AttributionToken(name));
    // The gap is reported while the services are being installed: the error line is expected
    // before any milestone has been reached.
    fakes.Install(without);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error,
                             "AttributionAnalytics: no token for the milestone, level_1_win"));
    // Level index 0 is level_1_win, whose token is absent, so it tracks nothing. Index 2 is
    // level_3_win and still tracks its own, which shows that one gap does not disable the others.
    Analytics::OnLevelCompleted(0, nullptr);
    Analytics::OnLevelCompleted(2, nullptr);
    EXPECT_EQ(fakes.attribution->Tokens(), (std::vector<std::string>{"c4fjut"}));

    // Settings that were never installed are one error line, not thirteen.
    log.Clear();
    fakes.Install(Platform::BuildSettings{});
    EXPECT_EQ(log.Texts(Platform::LogLevel::Error).size(), 1u);
    Analytics::OnTutorialCompleted(0, nullptr);
    // The one token listed is left from the level report above, as the second install does not
    // empty the fake's record. The tutorial milestone has added nothing to it.
    EXPECT_EQ(fakes.attribution->Tokens(), (std::vector<std::string>{"c4fjut"}));
}

}  // namespace
