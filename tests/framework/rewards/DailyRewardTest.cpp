// The daily calendar against an injected local wall clock: one reward per
// local calendar day, the page around the next day, and the countdown.
#include "framework/rewards/DailyRewardManager.hpp"

#include <gtest/gtest.h>

#include "RewardSupport.hpp"
#include "framework/core/Runner.hpp"
#include "framework/data/GameData.hpp"
#include "framework/levels/ProgressionFixture.hpp"
#include "platform/time/WallClock.hpp"

namespace {

using RewardTests::CountingReward;
using Vantoril::DailyRewardSystem::DailyReward;
using Vantoril::DailyRewardSystem::DailyRewardManager;
using Vantoril::DataStorage::GameData;

constexpr std::int64_t kDay = 86'400;
constexpr std::int32_t kOffset = 3 * 3600;  // the device is at UTC+3
constexpr std::int64_t kToday = 20'000;     // days since 1970-01-01, local

// Game time and wall time move separately here: StepFrames advances the engine, while the wall
// clock stands still until At moves it.
class DailyRewardTest : public Testing::ProgressionTest {
protected:
    void SetUp() override {
        ProgressionTest::SetUp();
        // Read anew on each query, so At takes effect at once. The source wants UTC microseconds
        // plus the offset: local noon less three hours is 09:00 UTC.
        Platform::WallClock::SetSource([this] {
            return Platform::WallTime{(localSeconds - kOffset) * 1'000'000, kOffset};
        });
        At(kToday, 12, 0);
    }
    void TearDown() override {
        // The calendar's destructor works on the engine, so it cannot wait until the fixture's
        // members are destroyed.
        calendar.reset();  // stops its countdown while the engine still runs
        ProgressionTest::TearDown();
    }

    void At(std::int64_t day, int hour, int minute, int second = 0) {
        localSeconds = day * kDay + hour * 3600 + minute * 60 + second;
    }
    // Builds a calendar whose day i gives 10 * (i + 1) gold, so the amounts tell which days were
    // paid. The reference is valid until the calendar is reset or built again.
    DailyRewardManager& Calendar(int days, int page = 3) {
        std::vector<DailyReward> list;
        for (int i = 0; i < days; ++i)
            list.emplace_back(Vantoril::Rewards::Reward(gold, 10 * (i + 1)));
        calendar = std::make_unique<DailyRewardManager>(page, std::move(list));
        calendar->Wakeup();
        // Added after Wakeup, so anything raised while waking is not counted.
        calendar->OnChanged += Platform::Listener<>(this, "changed", [this] { ++changed; });
        calendar->OnTimerChanged += Platform::Listener<>(this, "timer", [this] { ++ticks; });
        return *calendar;
    }
    std::vector<std::int32_t> Page() const {
        std::vector<std::int32_t> days;
        for (const DailyReward* day : calendar->TopRewards()) days.push_back(day->Index());
        return days;
    }

    std::int64_t localSeconds = 0;
    std::shared_ptr<CountingReward> gold = std::make_shared<CountingReward>("gold");
    std::unique_ptr<DailyRewardManager> calendar;
    int changed = 0;
    int ticks = 0;
};

TEST_F(DailyRewardTest, OnAFreshStoreTheFirstDayIsCollectableAtOnce) {
    DailyRewardManager& days = Calendar(7);
    // Nothing stored reads as time 0, which is long past, so the first day needs no wait.
    EXPECT_EQ(days.NextCollectTime(), 0.0);
    EXPECT_TRUE(days.Collectable());
    EXPECT_EQ(days.Reward(), &days.DailyRewards()[0]);
    EXPECT_TRUE(days.DailyRewards()[0].Collectable());
    EXPECT_FALSE(days.DailyRewards()[1].Collectable());
    days.Begin();
    EXPECT_EQ(changed, 1);
    EXPECT_FALSE(days.TimerRunning()) << "nothing to wait for";
}

TEST_F(DailyRewardTest, CollectingAtOneMinuteToMidnightOpensTheNextDayAtLocalMidnight) {
    DailyRewardManager& days = Calendar(7);
    At(kToday, 23, 59);
    days.GetReward();
    EXPECT_EQ(gold->given, std::vector<std::int32_t>{10});
    EXPECT_EQ(days.DailyCount(), 1);
    EXPECT_TRUE(days.DailyRewards()[0].Collected());
    // The next collection opens at the following local midnight, not 24 hours later: after 23:59
    // only 60 seconds remain.
    EXPECT_EQ(days.NextCollectTime(), static_cast<double>((kToday + 1) * kDay));
    // A tick is 100 nanoseconds, so a second has 10,000,000 of them.
    EXPECT_EQ(GameData::Get<std::int64_t>("NEXT_COLLECT_TIME", 0), (kToday + 1) * kDay * 10'000'000)
        << "stored as ticks";
    EXPECT_DOUBLE_EQ(days.RemainingTime(), 60.0);

    At(kToday, 23, 59, 59);
    EXPECT_FALSE(days.Collectable());
    // GetReward checks the time itself, so a caller that does not ask Collectable first still
    // cannot collect twice.
    days.GetReward();
    EXPECT_EQ(days.DailyCount(), 1) << "a second collection on the same day does nothing";
    // Midnight itself already belongs to the new day.
    At(kToday + 1, 0, 0);
    EXPECT_TRUE(days.Collectable());
    EXPECT_TRUE(days.DailyRewards()[1].Collectable());
}

TEST_F(DailyRewardTest, ThePageIsTheBlockOfDaysHoldingTheNextOne) {
    DailyRewardManager& days = Calendar(7, 3);
    // Indexed by the number of days collected. The page starts at that number rounded down to a
    // multiple of 3: after 4 days it starts at 3. The last block holds only day 6 and stays shown
    // once all seven are collected.
    const std::vector<std::vector<std::int32_t>> pages = {
        {0, 1, 2}, {0, 1, 2}, {0, 1, 2}, {3, 4, 5}, {3, 4, 5}, {3, 4, 5}, {6}, {6}};
    for (std::size_t collected = 0; collected < pages.size(); ++collected) {
        SCOPED_TRACE(collected);
        days.Begin();
        EXPECT_EQ(Page(), pages[collected]);
        // Each round moves on one day, as a second collection on the same day would be ignored.
        At(kToday + static_cast<std::int64_t>(collected) + 1, 9, 0);
        days.GetReward();
    }
}

TEST_F(DailyRewardTest, AfterTheLastDayNothingIsCollectableOrAwaited) {
    DailyRewardManager& days = Calendar(2);
    // One round more than there are days; the third collection must pay nothing.
    for (int day = 1; day <= 3; ++day) {
        At(kToday + day, 9, 0);
        days.GetReward();
    }
    EXPECT_EQ(gold->given, (std::vector<std::int32_t>{10, 20}));
    At(kToday + 30, 9, 0);
    EXPECT_FALSE(days.Collectable());
    EXPECT_EQ(days.Reward(), nullptr);
    EXPECT_FALSE(days.TimerRunning());
    // A stored count beyond the list is cut to its length, so 9 reads as 2.
    GameData::Set("DAILY_COUNT", 9);  // read clamped
    EXPECT_EQ(days.DailyCount(), 2);
}

TEST_F(DailyRewardTest, TheCountdownTicksWhileWaitingAndEndsWhenTheDayTurns) {
    DailyRewardManager& days = Calendar(7);
    At(kToday, 23, 59);
    days.GetReward();
    // Discards the changes raised by collecting, so that only the countdown's own are counted.
    changed = 0;
    ASSERT_TRUE(days.TimerRunning());
    const int ticksAtStart = ticks;
    // The wall clock still says 23:59, so the countdown ticks but has no reason to announce a
    // change.
    StepFrames(61);  // a little over a second of game time
    EXPECT_GE(ticks - ticksAtStart, 2);
    EXPECT_EQ(changed, 0);

    At(kToday + 1, 0, 0);
    // About half a second of game time, enough for the waiting countdown to notice that the day
    // has turned.
    StepFrames(31);
    EXPECT_EQ(changed, 1);
    EXPECT_FALSE(days.TimerRunning());
    const int ticksAtEnd = ticks;
    StepFrames(60);
    EXPECT_EQ(ticks, ticksAtEnd);
}

TEST_F(DailyRewardTest, ACalendarDestroyedWhileWaitingStopsItsCountdown) {
    DailyRewardManager& days = Calendar(7);
    days.GetReward();
    ASSERT_TRUE(days.TimerRunning());
    // Counted with the countdown included, so exactly one routine fewer must be left afterwards.
    const std::size_t running = engine->Routines().Count();
    calendar.reset();
    // Gives the engine frames in which to drop the stopped routine.
    StepFrames(2);
    EXPECT_EQ(engine->Routines().Count(), running - 1);
}

TEST_F(DailyRewardTest, APageSizeBelowOneShowsNoPage) {
    DailyRewardManager& days = Calendar(7, 0);
    // Must cope with a page size of 0 and leave the page empty, although all seven days are still
    // to come.
    days.Begin();
    EXPECT_TRUE(days.TopRewards().empty());
}

}  // namespace
