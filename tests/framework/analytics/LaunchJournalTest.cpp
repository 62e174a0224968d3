// The launch chain and a short session over the local services of this
// build, read back from the journals they keep in the data directory.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "framework/ads/Ads.hpp"
#include "framework/analytics/Analytics.hpp"
#include "framework/analytics/FakeAnalyticsServices.hpp"
#include "framework/core/MainThreadRunner.hpp"
#include "framework/core/Runner.hpp"
#include "framework/data/GameData.hpp"
#include "framework/remote_settings/RemoteConfig.hpp"
#include "platform/files/DataDirectory.hpp"
#include "platform/files/ScratchDirectory.hpp"
#include "support/FrameworkFixture.hpp"

using nlohmann::json;
using Vantoril::AdsSystem::Ads;
using Vantoril::AnalyticsSystem::Analytics;
using Vantoril::DataType::ParameterDictionary;
using Vantoril::DataType::ParameterDictionaryPtr;
using Vantoril::RemoteConfig::RemoteConfig;
using Names = std::vector<std::string>;

namespace {

// Runs the facades against real local services instead of fakes. Everything they read or write
// sits in a scratch directory, so the journals hold this test's session alone.
class LaunchJournalTest : public Testing::FrameworkTest {
protected:
    void SetUp() override {
        // The override and both settings files must be in place before the resets below, because
        // the services made at first use take their settings from this directory.
        Platform::DataDirectory::SetOverride(scratch.Path());
        // Zero delays and a fill probability of 1 take waiting and chance out of the session,
        // which is what allows an exact list of events to be expected later. The temporary stream
        // closes at the end of the statement, so the file is complete before anything reads it.
        std::ofstream(scratch.Path() / "sdk_settings.json") << R"({
            "ads": {"fill_probability": 1, "load_delay_seconds": 0,
                    "headless_close_seconds": 0, "rewarded_watch_seconds": 0},
            "analytics": {"dependency_check_seconds": 0, "social_initialize_seconds": 0},
            "remote_config": {"fetch_seconds": 0}})";
        std::ofstream(scratch.Path() / "remote_config.json") << R"({"fs_interval": 30})";
        Platform::BuildSettings::Install(Testing::ShippedBuildSettings());
        Vantoril::DataStorage::GameData::ResetStorage();
        FrameworkTest::SetUp();
        // This build's adapter, providers and remote-config service, made at first use.
        Ads::Reset();
        Analytics::Reset();
        RemoteConfig::Reset();
        Vantoril::GameCore::Runner::Instance();
        Vantoril::GameCore::MainThreadRunner::Instance();
    }
    void TearDown() override {
        // The facades are reset while the scratch directory is still in force; the override is
        // cleared last, so that nothing torn down before it can reach the real data directory.
        Ads::Reset();
        RemoteConfig::Reset();
        Analytics::Reset();
        FrameworkTest::TearDown();
        Vantoril::DataStorage::GameData::ResetStorage();
        Platform::BuildSettings::Install({});
        Platform::DataDirectory::ClearOverride();
    }

    // Steps at most 3000 frames and sleeps a millisecond after each, which gives work on other
    // threads time to finish. The condition is tested before each step and once more after the
    // last, so it may run up to 3001 times and should have no side effects. A false result means
    // the wait ran out.
    bool StepUntil(const std::function<bool()>& condition) {
        for (int i = 0; i < 3000; ++i) {
            if (condition()) return true;
            StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    }
    // Reads the file from disk on each call, one JSON value per line. A journal that does not
    // exist yet gives an empty list, while a line that is not complete JSON makes json::parse
    // throw.
    std::vector<json> Journal(const char* file) const {
        std::vector<json> lines;
        std::ifstream in(scratch.Path() / "analytics" / file);
        for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
        return lines;
    }
    static ParameterDictionaryPtr Level(const char* location, const char* id) {
        return std::make_shared<ParameterDictionary>(ParameterDictionary{
            {"location", std::string(location)}, {"level_id", std::string(id)}});
    }

    Testing::ScratchDirectory scratch;
};

TEST_F(LaunchJournalTest, AScriptedSessionLeavesOneLinePerCallInEachJournal) {
    bool adsReady = false;
    // Each start sits in the completion of the one before, so adsReady can only turn true after
    // analytics, the remote fetch and advertising have finished in that order. The lambdas capture
    // the local flag by reference, hence the wait before the test goes on.
    Analytics::Initialize([&] {
        RemoteConfig::Fetch([&] {
            Ads::Initialize([&] {
                Ads::LoadAll(Level("1", "forest_01"));
                adsReady = true;
            });
        });
    });
    ASSERT_TRUE(StepUntil([&] { return adsReady; }));
    // The 30 comes from fs_interval in the remote_config.json written by SetUp, which shows that
    // the fetched value reached advertising.
    EXPECT_EQ(Ads::ShowInterval(), 30.0f);
    ASSERT_TRUE(StepUntil([] { return Ads::Mediation().IsRewardedAvailable(); }));

    // A whole number, a text and a float on purpose: the journal is expected to hold all three as
    // strings, "1", "forest_01" and "12.5".
    auto start = std::make_shared<ParameterDictionary>(
        ParameterDictionary{{"level", 1}, {"level_id", std::string("forest_01")}, {"time", 12.5f}});
    Analytics::OnLevelStart(0, start);
    Analytics::OnTutorialCompleted(0, nullptr);
    Analytics::OnLevelCompleted(0, Level("1", "forest_01"));
    ASSERT_TRUE(Ads::IsRewardedAvailable(Level("1", "forest_01")));
    bool rewarded = false, closed = false;
    Ads::ShowRewarded(
        Level("1", "forest_01"), [&] { rewarded = true; }, [&] { closed = true; });
    ASSERT_TRUE(StepUntil([&] { return closed; }));
    EXPECT_TRUE(rewarded);
    // Waits until an interstitial is loaded, so that the refusal on the next line can only come
    // from the show interval and not from a missing ad.
    ASSERT_TRUE(StepUntil([] { return Ads::Mediation().IsInterstitialAvailable(); }));
    EXPECT_FALSE(Ads::IsInterstitialAvailable(4, Level("5", "forest_05")));
    // 124 frames of 0.25 s make 31 s, just over the 30 s interval; the same question for the same
    // level is then answered with yes.
    StepFrames(124, 0.25f);  // past the interval of 30 seconds from the remote settings
    EXPECT_TRUE(Ads::IsInterstitialAvailable(4, Level("5", "forest_05")));
    Ads::ShowInterstitial(Level("5", "forest_05"));
    // Closing the interstitial triggers a new load, whose fs_load is the last event of the
    // session. The one from the launch cannot be mistaken for it, as many events have followed
    // that one by now.
    ASSERT_TRUE(StepUntil([&] {
        const auto lines = Journal("app_events.jsonl");
        return !lines.empty() && lines.back().value("name", "") == "fs_load";
    }));

    // UTC time with exactly three digits of milliseconds and a closing Z; regex_match demands that
    // the whole text fits.
    const std::regex stamp(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    const auto appEvents = Journal("app_events.jsonl");
    ASSERT_GE(appEvents.size(), 2u);
    EXPECT_EQ(appEvents[0]["call"], "CheckAndFixDependencies");
    EXPECT_EQ(appEvents[1]["call"], "DefaultInstance");
    Names names;
    for (const auto& line : appEvents) {
        EXPECT_TRUE(std::regex_match(line["time"].get<std::string>(), stamp)) << line.dump();
        if (line["call"] == "LogEvent") names.push_back(line["name"]);
    }
    // The order mirrors the calls above. The first fs_opportunity, fs_ready and
    // fs_opportunity_cancelled belong to the check refused by the interval, the second
    // fs_opportunity and fs_ready to the accepted one, and the rest to the showing and the reload.
    EXPECT_EQ(names,
              (Names{"fs_load", "level_start", "tutorial_0_complete", "level_1_win", "rw_check",
                     "rw_avaliable", "ad_imp_rw_1", "rw_opened", "rw_closed", "fs_opportunity",
                     "fs_ready", "fs_opportunity_cancelled", "fs_opportunity", "fs_ready",
                     "ad_imp_is_1", "fs_show", "fs_closed", "fs_load"}));
    // Index 3 because the two start-up calls take 0 and 1 and the fs_load of the launch takes 2.
    // The tutorial event follows at 4. A further call during launch would shift both indices.
    const auto levelStart = appEvents[3];
    ASSERT_EQ(levelStart["name"], "level_start");
    EXPECT_EQ(levelStart["parameters"], json::parse(R"([
        {"name": "level", "type": "string", "value": "1"},
        {"name": "level_id", "type": "string", "value": "forest_01"},
        {"name": "time", "type": "string", "value": "12.5"}])"));
    EXPECT_FALSE(appEvents[4].contains("parameters"));  // the tutorial goes bare

    Names tokens;
    for (const auto& line : Journal("attribution.jsonl")) {
        EXPECT_EQ(line["call"], "TrackEvent");
        tokens.push_back(line["token"]);
    }
    // Just four of the session's calls reach attribution, against eighteen named app events. The
    // values must agree with the settings file that SetUp installs.
    EXPECT_EQ(tokens, (Names{"t3kqvb", "m2hwxr", "h5vnok", "f3ymgh"}));

    Names social;
    for (const auto& line : Journal("social.jsonl")) social.push_back(line["call"]);
    EXPECT_EQ(social, (Names{"Initialize", "ActivateApp"}));

    // Neither the application key nor a token is ever written to the log.
    const auto settings = Testing::ShippedBuildSettings();
    Names secrets = {settings.AdNetworkAppKey()};
    for (const char* name : Vantoril::AnalyticsSystem::AttributionAnalytics::kMilestones)
        secrets.push_back(settings.AttributionToken(name));
    // Searches each captured log line for each secret as a substring. A setting that came back
    // empty would be found at position 0 of any line and fail the check, so the values have to be
    // present as well.
    for (const auto& line : log.Lines())
        for (const auto& secret : secrets)
            EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
}

}  // namespace
