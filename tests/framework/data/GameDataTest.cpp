// The game's settings and counters: their first-launch values, their stored
// kinds, the star event, and that only a save writes the file.
#include "framework/data/GameData.hpp"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "StorageFixture.hpp"
#include "framework/core/EventDispatcher.hpp"

namespace {

using Vantoril::DataStorage::DataStorage;
using Vantoril::DataStorage::GameData;
using Vantoril::DataStorage::GameDataKeys;
using Vantoril::DataStorage::Value;
using namespace Vantoril::Observer;

// Exercises the static GameData store through memory, file and relaunch. Setters change memory,
// Save hands the content to the writer, and ResetStorage drops the store so that the next access
// reads the file again, which stands for a relaunch. Because a save may still be running when Save
// returns, Stored waits for it and then reads through a separate DataStorage, so it sees the file
// and not GameData's memory.
class GameDataTest : public Testing::StorageTest {
protected:
    // What a relaunch would read: the file once the saves made have reached it.
    static Value Stored(std::string_view key) {
        GameData::WaitForSaves();
        return DataStorage("data.dat")[key];
    }
};

TEST_F(GameDataTest, FirstLaunchDefaults) {
    EXPECT_EQ(GameData::Star(), 0);
    EXPECT_EQ(GameData::LevelWinCount(), 0);
    EXPECT_EQ(GameData::RewardedCount(), 0);
    EXPECT_EQ(GameData::InterstitialCount(), 0);
    EXPECT_EQ(GameData::LastLoginTime(), 0.0);
    EXPECT_EQ(GameData::LastActiveTime(), 0.0);
    EXPECT_TRUE(GameData::Music());
    EXPECT_TRUE(GameData::Sound());
    EXPECT_TRUE(GameData::Vibration());
    // The default of -1 keeps a level that was never recorded apart from one recorded with 0
    // stars.
    EXPECT_EQ(GameData::Get(GameDataKeys::LevelStar("forest_1"), GameDataKeys::LevelStarDefault),
              -1);
    EXPECT_FALSE(GameData::Get(GameDataKeys::ChapterUnlock(0), GameDataKeys::ChapterUnlockDefault));
    EXPECT_EQ(GameDataKeys::ChapterUnlock(12), "chapter_unlock_12");
    EXPECT_EQ(GameData::Storage().Path(), MainPath());
    // Reading defaults does not store them: after all the reads above there is still no file.
    EXPECT_EQ(Files(), std::vector<std::string>{});
}

// Each case pairs a setter with the key and the exact Value expected in the file. Comparing whole
// Values checks the kind too, so a switch stored as the number 0 would not match false. Times are
// given in seconds but stored as int64 ticks, 10,000,000 to the second: 1.5 becomes 15,000,000.
TEST_F(GameDataTest, EveryPropertyIsStoredUnderItsKeyWithItsKind) {
    struct Case {
        std::function<void()> set;
        std::string_view key;
        Value stored;
    };
    const std::vector<Case> cases = {
        {[] { GameData::SetStar(12); }, "star", std::int32_t{12}},
        {[] { GameData::SetLevelWinCount(3); }, "win_count", std::int32_t{3}},
        {[] { GameData::SetRewardedCount(4); }, "REWARDED_COUNT", std::int32_t{4}},
        {[] { GameData::SetInterstitialCount(5); }, "INTERSTITIAL_COUNT", std::int32_t{5}},
        {[] { GameData::SetLastLoginTime(1.5); }, "LAST_LOGIN_TIME", std::int64_t{15'000'000}},
        {[] { GameData::SetLastActiveTime(-2.00000005); }, "LAST_ACTIVE_TIME",
         std::int64_t{-20'000'000}},
        {[] { GameData::SetMusic(false); }, "MUSIC", false},
        {[] { GameData::SetSound(false); }, "SOUND", false},
        {[] { GameData::SetVibration(false); }, "VIBRATION", false},
    };
    // All setters run before the single save, so one file has to carry every key at once.
    for (const auto& c : cases) c.set();
    EXPECT_EQ(Files(), std::vector<std::string>{}) << "setters write only to memory";
    GameData::Save();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key));
        EXPECT_EQ(Stored(c.key), c.stored);
    }

    GameData::ResetStorage();  // a relaunch
    EXPECT_EQ(GameData::Star(), 12);
    EXPECT_EQ(GameData::LastLoginTime(), 1.5);
    EXPECT_EQ(GameData::LastActiveTime(), -2.0);
    EXPECT_FALSE(GameData::Music());
}

// Music is changed after the save, and ResetStorage discards that change instead of writing it.
// The relaunch therefore sees the saved star count next to the default music setting.
TEST_F(GameDataTest, AChangeWithoutASaveIsLostOnRelaunch) {
    GameData::SetStar(2);
    GameData::Save();
    GameData::SetMusic(false);
    GameData::ResetStorage();
    EXPECT_TRUE(GameData::Music());
    EXPECT_EQ(GameData::Star(), 2);
}

// The file must be in place before the first access, because that access loads it. Replacing it
// afterwards has no effect on the store already in memory.
TEST_F(GameDataTest, TheFileIsReadAtFirstUse) {
    PutFile(MainPath(), FileWithStars(30));
    EXPECT_EQ(GameData::Star(), 30);
    PutFile(MainPath(), FileWithStars(31));
    EXPECT_EQ(GameData::Star(), 30) << "the store is read once and then kept";
}

TEST_F(GameDataTest, SettingStarsDispatchesTheNewTotalEveryTime) {
    struct Listener {
        std::vector<std::int32_t> totals;
        void OnStar(EventType type, const std::any& data) {
            EXPECT_EQ(type, EventType::StarChanged);
            // any_cast throws if the event carries any type other than std::int32_t, so this also
            // pins the payload type that listeners rely on.
            totals.push_back(std::any_cast<std::int32_t>(data));
        }
    } listener;
    EventDispatcher::AddListener(EventType::StarChanged, {&listener, &Listener::OnStar});
    GameData::SetStar(5);
    // Setting the same total again still dispatches, so listeners must expect repeated values. The
    // two setters after it must not raise the star event.
    GameData::SetStar(5);
    GameData::SetLevelWinCount(1);
    GameData::SetMusic(false);
    EXPECT_EQ(listener.totals, (std::vector<std::int32_t>{5, 5}));
    EXPECT_EQ(GameData::Star(), 5) << "stored before the listeners run";
}

TEST_F(GameDataTest, GenericAccessKeepsTheKindsTheOtherPartsUse) {
    GameData::Set(GameDataKeys::LevelStar("forest_1"), 2);
    GameData::Set(GameDataKeys::LevelHint("forest_1"), true);
    GameData::Set(std::string(GameDataKeys::CurrentSkin), "fox");
    GameData::Set(std::string(GameDataKeys::LevelRewardProgress), 0.25f);
    GameData::Set(std::string(GameDataKeys::NextCollectTime), std::int64_t{99});
    GameData::Set("daily_quest", Vantoril::QuestSystem::QuestData{2, true});
    GameData::Save();
    // From here the reads come from the file, so the kinds below have survived encoding and
    // decoding, not just a stay in memory.
    GameData::ResetStorage();
    EXPECT_EQ(GameData::Get(GameDataKeys::LevelStar("forest_1"), -1), 2);
    EXPECT_TRUE(GameData::Get(GameDataKeys::LevelHint("forest_1"), false));
    EXPECT_EQ(GameData::Get(GameDataKeys::CurrentSkin, ""), "fox");
    // Compared as a Value rather than through Get, which converts and could hide a changed kind.
    EXPECT_EQ(Stored(GameDataKeys::LevelRewardProgress), Value(0.25f));
    EXPECT_EQ(Stored(GameDataKeys::NextCollectTime), Value(std::int64_t{99}));
    EXPECT_EQ(GameData::Get("daily_quest", Vantoril::QuestSystem::QuestData{}),
              (Vantoril::QuestSystem::QuestData{2, true}));
}

}  // namespace
