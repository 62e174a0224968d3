#pragma once
// A calendar of rewards collected one per local calendar day, in order. What
// was collected ("DAILY_COUNT") and when the next one may be
// ("NEXT_COLLECT_TIME", ticks of the local time base) are stored; nothing
// here saves, the caller does. While waiting, a countdown on the persistent
// routine host raises OnTimerChanged twice a second and OnChanged once the
// next day has come.
#include <cstdint>
#include <vector>

#include "framework/rewards/DailyReward.hpp"
#include "platform/scene/Event.hpp"
#include "platform/time/Routine.hpp"

namespace Vantoril::DailyRewardSystem {

class DailyRewardManager {
public:
    static constexpr float kTimerInterval = 0.5f;

    // A page size below 1 shows no page.
    DailyRewardManager(std::int32_t topRewardCount, std::vector<DailyReward> dailyRewards);
    ~DailyRewardManager();
    DailyRewardManager(const DailyRewardManager&) = delete;
    DailyRewardManager& operator=(const DailyRewardManager&) = delete;

    std::int32_t TopRewardCount() const { return topRewardCount; }
    const std::vector<DailyReward>& DailyRewards() const { return dailyRewards; }
    const std::vector<const DailyReward*>& TopRewards() const { return topRewards; }

    // Collected so far, clamped into 0..number of days.
    std::int32_t DailyCount() const;
    // Seconds of the local time base.
    double NextCollectTime() const;
    void SetNextCollectTime(double seconds);
    double RemainingTime() const;
    bool Collectable() const;
    // Today's day; null once every day has been collected.
    const DailyReward* Reward() const;

    void Wakeup();
    void Load() {}
    void Begin();
    void GetReward();

    // Whether the countdown is running.
    bool TimerRunning() const { return timer.IsRunning(); }

    Platform::Event<> OnChanged;
    Platform::Event<> OnTimerChanged;

private:
    void SetDailyCount(std::int32_t value);
    void PrepareTopRewards();
    void StartTimer();
    void StopTimer();
    Platform::Routine Countdown();

    std::int32_t topRewardCount;
    std::vector<DailyReward> dailyRewards;
    std::vector<const DailyReward*> topRewards;
    Platform::RoutineHandle timer;
};

}  // namespace Vantoril::DailyRewardSystem
