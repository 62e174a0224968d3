// What each moment of a level reports to analytics, and what a hint and a
// win store.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/analytics/Analytics.hpp"
#include "framework/analytics/IAnalytics.hpp"
#include "framework/core/ServiceLocator.hpp"
#include "framework/levels/LevelData.hpp"
#include "framework/levels/ProgressReports.hpp"
#include "framework/levels/ProgressionFixture.hpp"

namespace {

using Vantoril::AnalyticsSystem::Analytics;
using Vantoril::AnalyticsSystem::IAnalytics;
using Vantoril::DataStorage::GameData;
using Vantoril::DataType::ParameterDictionary;
using Vantoril::DataType::ToText;
using Vantoril::GameCore::ServiceLocator;
using Vantoril::LevelSystem::LevelData;
using Vantoril::LevelSystem::LevelManager;

// One received call, flattened to text. Entries stay in a vector, not a map, so the tests can also
// compare the order of the keys.
struct Report {
    std::string call;
    std::int32_t level;
    std::vector<std::pair<std::string, std::string>> entries;  // key, value as text
    std::string Value(const std::string& key) const {
        for (const auto& [k, v] : entries)
            if (k == key) return v;
        // A visible marker keeps a missing key apart from one that was sent with an empty text.
        return "<absent>";
    }
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (const auto& e : entries) keys.push_back(e.first);
        return keys;
    }
};

// Records the level reports a provider receives.
class RecordingProvider final : public IAnalytics {
public:
    // Holds a reference to the caller's vector, which therefore has to outlive the provider.
    explicit RecordingProvider(std::vector<Report>& log) : log(log) {}
    void Initialize(std::function<void()> done) override {
        // Completes at once, within the call, so no frames have to run before reports arrive. The
        // callback may be empty.
        if (done) done();
    }
    // General events are dropped, so the counts in the tests cover level and chapter reports only.
    void LogEvent(const std::string&, const Param&) override {}
    void OnLevelStart(std::int32_t l, const Param& p) override { Note("start", l, p); }
    void OnTutorialStart(std::int32_t l, const Param& p) override { Note("tut_start", l, p); }
    void OnLevelEnded(std::int32_t l, const Param& p) override { Note("ended", l, p); }
    void OnTutorialEnded(std::int32_t l, const Param& p) override { Note("tut_ended", l, p); }
    void OnLevelCompleted(std::int32_t l, const Param& p) override { Note("completed", l, p); }
    void OnLevelHint(std::int32_t l, const Param& p) override { Note("hint", l, p); }
    void OnLevelSkip(std::int32_t l, const Param& p) override { Note("skip", l, p); }
    void OnLevelRetry(std::int32_t l, const Param& p) override { Note("retry", l, p); }
    // This report has no level number; 0 merely fills the field.
    void OnChapterUnlocked(const Param& p) override { Note("chapter_unlocked", 0, p); }

private:
    void Note(const char* call, std::int32_t level, const Param& p) {
        Report r{call, level, {}};
        // A report may come without parameters, and is then recorded with no entries.
        if (p)
            for (const auto& [k, v] : *p) r.entries.emplace_back(k, ToText(v));
        log.push_back(std::move(r));
    }
    std::vector<Report>& log;
};

class LevelOutcomesTest : public Testing::ProgressionTest {
protected:
    void SetUp() override {
        ProgressionTest::SetUp();
        std::vector<std::unique_ptr<IAnalytics>> providers;
        // The only provider installed, so each report appears in the record once per call.
        providers.push_back(std::make_unique<RecordingProvider>(sent));
        Analytics::Reset(std::move(providers));
        // One chapter: a tutorial, then levels with the default thresholds 15/10/5.
        catalogue = Testing::MakeCatalogue({{1, 2}});
        catalogue->Initialize();
        ServiceLocator::Register<LevelManager>(catalogue.get());
    }
    void TearDown() override {
        // The recording provider refers to a member of this fixture, so it must not stay installed
        // beyond the test.
        Analytics::Reset();
        ProgressionTest::TearDown();
    }
    LevelData& First() { return *catalogue->LevelData().at(0); }
    LevelData& Tut() { return *catalogue->ChapterData().at(0)->TutLevels().at(0); }
    // Ends a level as a won game does. The order matters: the end report says "start" or "replay"
    // depending on earlier wins, so it has to go out before OnLevelWin stores this one.
    void Win(LevelData& level, float remaining) {
        level.OnLevelEnded(true, 20.0f, remaining);
        level.OnLevelWin(remaining);
    }

    std::unique_ptr<LevelManager> catalogue;
    std::vector<Report> sent;
};

TEST_F(LevelOutcomesTest, FirstWinIsStillAStartThenAReplayChangesNothingBelowTheBest) {
    const int totalBefore = GameData::Star();
    // With 12 seconds left the level passes the threshold of 10 but not that of 15, which gives 2
    // stars. The reported time is the 20 seconds passed as the second argument, not what remained.
    Win(First(), 12.0f);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].call, "ended");
    EXPECT_EQ(sent[0].Keys(), (std::vector<std::string>{"level", "level_id", "revive_time", "type",
                                                        "result", "time", "stars", "skin"}));
    EXPECT_EQ(sent[0].Value("type"), "start");
    EXPECT_EQ(sent[0].Value("result"), "win");
    EXPECT_EQ(sent[0].Value("stars"), "2");
    EXPECT_EQ(sent[0].Value("time"), "20");
    EXPECT_EQ(sent[1].call, "completed");
    EXPECT_EQ(sent[1].Keys(), (std::vector<std::string>{"level", "level_id"}));
    EXPECT_EQ(First().Star(), 2);
    EXPECT_EQ(GameData::Star(), totalBefore + 2);

    sent.clear();
    // 3 seconds are below the lowest threshold of 5. The report carries the 0 stars of this
    // attempt, while the stored best and the total keep the earlier 2.
    Win(First(), 3.0f);
    EXPECT_EQ(sent[0].Value("type"), "replay");
    EXPECT_EQ(sent[0].Value("stars"), "0");
    EXPECT_EQ(First().Star(), 2);
    EXPECT_EQ(GameData::Star(), totalBefore + 2);
}

TEST_F(LevelOutcomesTest, LossReportsNoCompletion) {
    First().OnLevelEnded(false, 8.5f, 4.0f);
    // Adds no report of its own and stores nothing: the single entry comes from OnLevelEnded, and
    // the level still counts as never won.
    First().OnLevelLost();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Value("result"), "lost");
    EXPECT_EQ(sent[0].Value("stars"), "0");
    EXPECT_FALSE(First().WonOnce());
}

TEST_F(LevelOutcomesTest, TutorialReportsTwiceScoresZeroYetStoresItsBest) {
    const int totalBefore = GameData::Star();
    Tut().OnLevelStart();
    // All of the time is left, so the tutorial earns 3 stars. They are stored as its best, yet the
    // reports say 0 and the total does not move.
    Win(Tut(), Tut().Time());
    std::vector<std::string> calls;
    for (const auto& r : sent) calls.push_back(r.call);
    // A tutorial's start and end each go out twice, first as an ordinary level report and then as
    // a tutorial report with the same entries. Completion is sent once.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"start", "tut_start", "ended", "tut_ended", "completed"}));
    EXPECT_EQ(sent[0].entries, sent[1].entries);
    EXPECT_EQ(sent[2].Value("stars"), "0");
    EXPECT_EQ(sent[3].entries, sent[2].entries);
    // Providers get the tutorial's negative index, -1000 here, which keeps it apart from ordinary
    // levels.
    EXPECT_EQ(sent[0].level, Tut().Index());
    EXPECT_EQ(Tut().Star(), 3);
    EXPECT_EQ(GameData::Star(), totalBefore);
}

TEST_F(LevelOutcomesTest, HintIsReportedAndStoredOncePerLevelEver) {
    First().OnLevelHint();
    First().OnLevelHint();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].call, "hint");
    // Forgets unsaved data, so the hint mark can only survive if OnLevelHint saved it itself. The
    // third call then has to stay silent as well.
    Relaunch();
    EXPECT_TRUE(First().Hinted());
    First().OnLevelHint();
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(LevelOutcomesTest, RetryNamesWhereItCameFrom) {
    // The flag tells whether the retry came from the end of the level; false means it was chosen
    // during play.
    First().OnLevelRetry(false);
    First().OnLevelRetry(true);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].Keys(),
              (std::vector<std::string>{"level", "level_id", "type", "skin", "source"}));
    EXPECT_EQ(sent[0].Value("source"), "in_game");
    EXPECT_EQ(sent[1].Value("source"), "level_end");
}

TEST_F(LevelOutcomesTest, ChapterUnlockReachesAnalyticsWhenNoOtherHandlerIsInstalled) {
    using Vantoril::LevelSystem::ProgressReport;
    using Vantoril::LevelSystem::ProgressReports;
    // The base fixture installs a handler that captures these reports. Without it, Send falls back
    // to analytics, where the recording provider picks the report up.
    ProgressReports::ClearHandler();
    auto parameters = std::make_shared<ParameterDictionary>();
    parameters->Set("chapter", std::string("B"));
    ProgressReports::Send(ProgressReport::ChapterUnlocked, parameters);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].call, "chapter_unlocked");
    EXPECT_EQ(sent[0].Value("chapter"), "B");
}

}  // namespace
