// A run report's analytics entries: each moment with the event name the
// services are sent for it, and none where the report sends nothing.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "framework/analytics/Analytics.hpp"
#include "game/session/RecordingAnalytics.hpp"
#include "game/session/RunReport.hpp"
#include "support/FrameworkFixture.hpp"

using Lurkwood::Session::RecordedReport;
using Vantoril::AnalyticsSystem::Analytics;
using Vantoril::DataType::ParameterDictionary;

namespace {

// The fixture installs a RecordingAnalytics as the provider, so calls to the static Analytics
// functions in a test land in a list that fixture and recorder share. AnalyticsEntries passes that
// list through ReportJson, so the tests check the JSON a report would hold and not the recorder's
// own structs. The providers outlive a single test, which is why TearDown resets them before the
// base fixture goes down.
class RunReportTest : public Testing::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        std::vector<std::unique_ptr<Vantoril::AnalyticsSystem::IAnalytics>> providers;
        providers.push_back(
            std::make_unique<Lurkwood::Session::RecordingAnalytics>(reports, [] { return 0.5; }));
        Analytics::Reset(std::move(providers));
    }
    void TearDown() override {
        Analytics::Reset();
        FrameworkTest::TearDown();
    }

    nlohmann::json AnalyticsEntries() const {
        Lurkwood::Session::RunResult result;
        result.analytics = *reports;
        return Lurkwood::Session::ReportJson(result)["analytics"];
    }

    std::shared_ptr<std::vector<RecordedReport>> reports =
        std::make_shared<std::vector<RecordedReport>>();
};

TEST_F(RunReportTest, AnalyticsEntriesNameTheEventNextToTheMoment) {
    const auto d = std::make_shared<ParameterDictionary>(
        ParameterDictionary{{"level", std::string("1")}, {"stars", 3}});
    // Level indexes count from 0 but the win event's name counts from 1: 0 gives level_1_win and
    // 11 gives level_12_win. The tutorial and interstitial names carry their number as passed.
    Analytics::OnLevelStart(0, d);
    Analytics::OnTutorialCompleted(0, d);
    Analytics::OnLevelEnded(0, d);
    Analytics::OnLevelCompleted(0, d);
    Analytics::OnLevelCompleted(11, d);
    Analytics::OnShowInterstitial(5, nullptr);
    Analytics::LogEvent("custom_event", nullptr);

    struct Expected {
        const char* moment;
        const char* event;
    };
    const Expected expected[] = {
        {"OnLevelStart", "level_start"},      {"OnTutorialCompleted", "tutorial_0_complete"},
        {"OnLevelEnded", "level_end"},        {"OnLevelCompleted", "level_1_win"},
        {"OnLevelCompleted", "level_12_win"}, {"OnShowInterstitial", "ad_imp_is_5"},
        {"LogEvent", "custom_event"},
    };
    const auto entries = AnalyticsEntries();
    // A wrong count has to stop the test here: the loop indexes by position, and reading past the
    // end of a const JSON array is undefined.
    ASSERT_EQ(entries.size(), std::size(expected)) << entries.dump(2);
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].moment);
        EXPECT_EQ(entries[i]["moment"], expected[i].moment);
        // The fallback turns a missing event into a readable mismatch.
        EXPECT_EQ(entries[i].value("event", "<none>"), expected[i].event);
    }
    // The entry keeps the index as passed, 0, although its event says level_1_win.
    EXPECT_EQ(entries[3]["lvl"], 0);
    EXPECT_EQ(entries[3]["params"][1],
              (nlohmann::json{{"key", "stars"}, {"type", "int32"}, {"value", 3}}));
}

TEST_F(RunReportTest, AReportThatSendsNothingHasNoEvent) {
    Analytics::OnShowRewarded(2, nullptr);
    // Step 1 has no event, while step 0 in the test above gives tutorial_0_complete.
    Analytics::OnTutorialCompleted(1, nullptr);
    Analytics::OnLoadRewarded(nullptr);
    Analytics::OnLevelFailed(4, nullptr);
    const auto entries = AnalyticsEntries();
    ASSERT_EQ(entries.size(), 4u);
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.dump());
        EXPECT_FALSE(entry.contains("event"));
        // A null dictionary still leaves a "params" key in the entry, with null as its value.
        EXPECT_TRUE(entry["params"].is_null());
    }
    EXPECT_EQ(entries[0]["count"], 2);
    EXPECT_EQ(entries[1]["step"], 1);
}

}  // namespace
