// The level reward track: a quarter of the bar per won level, one reward per
// full bar, the last reward repeating.
#include "framework/rewards/LevelRewardManager.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "RewardSupport.hpp"
#include "framework/data/GameData.hpp"
#include "framework/levels/ProgressionFixture.hpp"

namespace {

using RewardTests::CountingReward;
using Vantoril::DataStorage::GameData;
using Vantoril::LevelRewardSystem::LevelReward;
using Vantoril::LevelRewardSystem::LevelRewardManager;

// Takes a track of two rewards, 10 and 20, through wins, payouts and a loss, checking what the
// track reports and what it writes to GameData. Progress and position live there under
// LEVEL_REWARD_PROGRESS and LEVEL_REWARD_INDEX, so a test can read or preset them beside the
// track. Both rewards point at the same coins object, whose list shows which amounts were paid and
// in what order.
class LevelRewardTest : public Testing::ProgressionTest {
protected:
    static std::vector<LevelReward> Track(const std::shared_ptr<CountingReward>& object,
                                          const std::vector<std::int32_t>& values) {
        std::vector<LevelReward> steps;
        for (auto& reward : RewardTests::RewardsOf(object, values)) steps.emplace_back(reward);
        return steps;
    }
    // The default of -1 tells a missing key apart from a stored progress of 0.
    static float StoredProgress() { return GameData::Get<float>("LEVEL_REWARD_PROGRESS", -1.0f); }

    // Must stay above track: members are initialised in the order they are declared, and track's
    // initialiser reads coins.
    std::shared_ptr<CountingReward> coins = std::make_shared<CountingReward>("coins");
    LevelRewardManager track{Track(coins, {10, 20})};
};

TEST_F(LevelRewardTest, AFreshTrackIsEmptyAndOffersTheFirstReward) {
    EXPECT_EQ(track.CurrentProgress(), 0.0f);
    EXPECT_FALSE(track.CanGetReward());
    ASSERT_NE(track.CurrentReward(), nullptr);
    EXPECT_EQ(track.CurrentReward()->Reward().Value(), 10);
}

TEST_F(LevelRewardTest, FourWinsFillTheBarAndFurtherWinsAreStoredPastFull) {
    struct Step {
        float progress, previous, stored;
        bool full;
    };
    // The fifth win stores 1.25 and the sixth leaves it there, while the reported values stop at
    // 1. Quarters are exact in a float, so plain equality works.
    const std::vector<Step> steps = {{0.25f, 0, 0.25f, false},    {0.5f, 0.25f, 0.5f, false},
                                     {0.75f, 0.5f, 0.75f, false}, {1, 0.75f, 1, true},
                                     {1, 1, 1.25f, true},         {1, 1, 1.25f, true}};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("win " + std::to_string(i + 1));
        track.WonLevel();
        EXPECT_EQ(track.CurrentProgress(), steps[i].progress);
        EXPECT_EQ(track.PreviousProgress(), steps[i].previous);
        EXPECT_EQ(StoredProgress(), steps[i].stored);
        EXPECT_EQ(track.CanGetReward(), steps[i].full);
    }
}

TEST_F(LevelRewardTest, AFullBarCollectsOnceThenTheLastRewardRepeats) {
    // Three full bars against two rewards: the payouts are 10, 20 and 20, and the index ends at 3,
    // past the last reward.
    for (int round = 0; round < 3; ++round) {
        track.GetReward();  // never while the bar is not full
        for (int i = 0; i < 4; ++i) track.WonLevel();
        track.GetReward();
        EXPECT_EQ(track.CurrentProgress(), 0.0f);
        EXPECT_EQ(track.PreviousProgress(), 0.0f);
        track.GetReward();  // an empty bar again
    }
    EXPECT_EQ(coins->given, (std::vector<std::int32_t>{10, 20, 20}));
    EXPECT_EQ(GameData::Get<std::int32_t>("LEVEL_REWARD_INDEX", 0), 3);
    EXPECT_EQ(track.CurrentReward()->Reward().Value(), 20);
}

TEST_F(LevelRewardTest, AnIndexAtItsLimitStaysThere) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // One more step from here would overflow a signed integer, so collecting has to leave the
    // index alone and still pay 20.
    GameData::Set("LEVEL_REWARD_INDEX", kMax);
    for (int i = 0; i < 4; ++i) track.WonLevel();
    track.GetReward();
    EXPECT_EQ(GameData::Get<std::int32_t>("LEVEL_REWARD_INDEX", 0), kMax);
    EXPECT_EQ(coins->given, (std::vector<std::int32_t>{20})) << "the last reward repeats";
}

TEST_F(LevelRewardTest, LosingEmptiesTheBarButKeepsWhatWasCollected) {
    for (int i = 0; i < 4; ++i) track.WonLevel();
    track.GetReward();
    track.WonLevel();
    track.LoseReward();
    EXPECT_EQ(track.CurrentProgress(), 0.0f);
    EXPECT_EQ(track.PreviousProgress(), 0.0f);
    EXPECT_EQ(track.CurrentReward()->Reward().Value(), 20);
}

TEST_F(LevelRewardTest, NothingIsSavedByTheTrackItself) {
    track.WonLevel();
    // GameData::Save was not called, so the stored quarter is lost. The same track object then
    // reports 0, which shows that it reads its progress from GameData.
    Relaunch();
    EXPECT_EQ(track.CurrentProgress(), 0.0f);
}

TEST_F(LevelRewardTest, AnEmptyTrackKeepsAFullBarInsteadOfFailing) {
    LevelRewardManager empty({});
    for (int i = 0; i < 4; ++i) empty.WonLevel();
    // With no reward to give, the bar stays full. CanGetReward alone therefore does not promise
    // that CurrentReward is non-null.
    empty.GetReward();
    EXPECT_EQ(empty.CurrentReward(), nullptr);
    EXPECT_TRUE(empty.CanGetReward());
}

}  // namespace
