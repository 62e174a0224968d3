// Reward tracks read from their record files, and the message a broken one
// gives.
#include "framework/rewards/RewardRecords.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "framework/levels/ProgressionFixture.hpp"
#include "framework/levels/RecordError.hpp"
#include "framework/rewards/GoldReward.hpp"

namespace {

using Vantoril::Observer::EventType;
using Vantoril::QuestSystem::QuestCompareType;
using Vantoril::Records::RecordError;
using Vantoril::Records::RecordFiles;
using Vantoril::Rewards::GoldReward;
using Vantoril::Rewards::RewardRecords;

// Writes small JSON tracks into a scratch asset folder, loads them through RewardRecords and
// checks either the loaded rewards or the text of the RecordError. Each test starts with one gold
// record on disk, which tracks name by its path without the .json ending. Write and Path share one
// root, so an expected message can begin with the full name of the file at fault. The files have
// to be written before the records are loaded.
class RewardRecordsTest : public Testing::ProgressionTest {
protected:
    std::filesystem::path Root() const { return scratch.Path() / "assets"; }
    // Parent folders are made first because an output stream does not create them. The stream is a
    // temporary, so it is closed, and the text is on disk, when the statement ends.
    void Write(const std::string& name, const std::string& text) const {
        const auto path = Root() / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    std::string Path(const std::string& name) const { return (Root() / name).string(); }
    void SetUp() override {
        ProgressionTest::SetUp();
        Write("rewards/Gold.json", R"({"type": "GoldReward", "icon": "icons/gold"})");
    }
};

TEST_F(RewardRecordsTest, ReadsEachTrackAndSharesTheRecordsItNames) {
    Write("tracks/level.json", R"({"rewards": [
        {"reward": {"reward": "rewards/Gold", "value": 50}},
        {"reward": {"reward": "rewards/Gold", "value": 80}}]})");
    Write("tracks/daily.json", R"({"topRewardCount": 3, "dailyRewards": [
        {"reward": {"reward": "rewards/Gold", "value": 10}}]})");
    Write("tracks/quests.json", R"({"topQuestCount": 2, "quests": [
        {"id": "stars_3", "questDescription": {"descFormat": "Earn {0} star",
         "descFormats": "Earn {0} stars"}, "progressEvent": "StarChanged",
         "questCompareType": "ExactValue", "required": 3, "resetEvent": "None",
         "reward": {"reward": "rewards/Gold", "value": 30}}]})");
    const RecordFiles files(Root());
    // One RewardRecords loads all three tracks, which is what lets them share a record.
    RewardRecords records(files);

    const auto level = records.LoadLevelRewards("tracks/level");
    ASSERT_EQ(level->Rewards().size(), 2u);
    EXPECT_EQ(level->Rewards()[1].Reward().RewardName(), "+80");
    EXPECT_EQ(level->Rewards()[0].Reward().Icon(), "icons/gold");
    // The "type" field in the record file decides which class is built.
    EXPECT_NE(dynamic_cast<GoldReward*>(level->Rewards()[0].Reward().Object().get()), nullptr);

    const auto daily = records.LoadDailyRewards("tracks/daily");
    EXPECT_EQ(daily->TopRewardCount(), 3);
    ASSERT_EQ(daily->DailyRewards().size(), 1u);
    // Compares pointers, not contents: the daily track and the level track must hold the same gold
    // object, not two equal copies.
    EXPECT_EQ(daily->DailyRewards()[0].Reward().Object(), level->Rewards()[0].Reward().Object());

    const auto quests = records.LoadQuests("tracks/quests");
    ASSERT_EQ(quests->Quests().size(), 1u);
    const auto& quest = *quests->Quests()[0];
    EXPECT_EQ(quest.Id(), "stars_3");
    // The description takes its number from "required", and 3 picks the plural format.
    EXPECT_EQ(quest.Desc(), "Earn 3 stars");
    EXPECT_EQ(quest.Required(), 3);
    EXPECT_EQ(quest.Reward().Value(), 30);
}

TEST_F(RewardRecordsTest, ABrokenTrackIsReportedWithItsFileAndField) {
    // Used twice in the last case, so that both quests have the id q and the second one is blamed.
    const std::string quest = R"({"id": "q", "questDescription": {"descFormat": "a",
        "descFormats": "b"}, "progressEvent": "StarChanged", "required": 1,
        "reward": {"reward": "rewards/Gold", "value": 1}})";
    // The where field is the file the message must start with, which need not be the track itself.
    // The message may be just the beginning of the expected text.
    struct Case {
        const char* name;
        std::string file;  // written as "tracks/t.json"
        int kind;          // 0 level, 1 daily, 2 quests
        std::string where;
        std::string message;
    };
    // In the first case the track names itself as a reward record; it has no "type", so the error
    // lands on the track file. A missing record is reported under its own path, followed by the
    // track and field that named it. The quest with the unknown event also lacks "required" and
    // "reward", yet the event is the field reported.
    const std::vector<Case> cases = {
        {"unknown record type", R"({"rewards": [{"reward": {"reward": "tracks/t", "value": 1}}]})",
         0, "tracks/t.json", "field 'type': missing required field"},
        {"missing amount", R"({"rewards": [{"reward": {"reward": "rewards/Gold"}}]})", 0,
         "tracks/t.json", "field 'rewards[0].reward.value': missing required field"},
        {"missing record", R"({"rewards": [{"reward": {"reward": "rewards/Gem", "value": 1}}]})", 0,
         "rewards/Gem.json",
         "no such record file (named by " + Path("tracks/t.json") +
             " field 'rewards[0].reward.reward')"},
        {"empty track", R"({"rewards": []})", 0, "tracks/t.json",
         "field 'rewards': the track needs at least one reward"},
        {"no page", R"({"topRewardCount": 0, "dailyRewards": []})", 1, "tracks/t.json",
         "field 'topRewardCount': must be at least 1, got 0"},
        {"unknown event", R"({"topQuestCount": 1, "quests": [{"id": "q", "questDescription":
            {"descFormat": "a", "descFormats": "b"}, "progressEvent": "LevelWon"}]})",
         2, "tracks/t.json",
         "field 'quests[0].progressEvent': expected one of \"None\", \"GoldChanged\""},
        {"two quests with one id",
         R"({"topQuestCount": 1, "quests": [)" + quest + "," + quest + "]}", 2, "tracks/t.json",
         "field 'quests[1].id': another quest already has the id \"q\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same file, and the new RewardRecords below keeps a record read
        // for an earlier case from being reused.
        Write("tracks/t.json", c.file);
        const RecordFiles files(Root());
        RewardRecords records(files);
        try {
            if (c.kind == 0) records.LoadLevelRewards("tracks/t");
            if (c.kind == 1) records.LoadDailyRewards("tracks/t");
            if (c.kind == 2) records.LoadQuests("tracks/t");
            // Reached only if nothing was thrown. It marks the test as failed but lets the
            // remaining cases run.
            ADD_FAILURE() << "loaded";
        } catch (const RecordError& e) {
            const std::string prefix = Path(c.where) + ": " + c.message;
            // Only the start is compared because a message may go on, as the list of event names
            // does after "GoldChanged". A message shorter than the prefix still fails, since
            // substr then returns all of it.
            EXPECT_EQ(std::string(e.what()).substr(0, prefix.size()), prefix) << e.what();
        }
    }
}

}  // namespace
