/*
 * Runs a calendar whose rewards are collected in order, driven by two stored values: the number of
 * days collected and the time of the next collection. Wakeup links the days to this manager, and
 * Begin then prepares the shown group, starts the countdown and raises OnChanged. GetReward pays
 * out, advances both values and repeats those three steps. The countdown only notifies listeners;
 * whether a reward is due is worked out afresh from the stored values and the clock.
 */
#include "framework/rewards/DailyRewardManager.hpp"

#include <algorithm>
#include <string>

#include "framework/core/Runner.hpp"
#include "framework/core/TimeUtils.hpp"
#include "framework/data/GameData.hpp"

namespace Vantoril::DailyRewardSystem {

using DataStorage::GameData;
using DataStorage::GameDataKeys;
using Utils::TimeUtils;

DailyRewardManager::DailyRewardManager(std::int32_t topRewardCount,
                                       std::vector<DailyReward> dailyRewards)
    : topRewardCount(topRewardCount), dailyRewards(std::move(dailyRewards)) {}

DailyRewardManager::~DailyRewardManager() {
    // The countdown refers to this calendar and lives on a persistent host.
    StopTimer();
}

std::int32_t DailyRewardManager::DailyCount() const {
    const auto days = static_cast<std::int32_t>(dailyRewards.size());
    // A stored 9 in a calendar of 7 days reads as 7, which means that every day is collected.
    return std::clamp(GameData::Get<std::int32_t>(GameDataKeys::DailyCount, 0), 0, days);
}

void DailyRewardManager::SetDailyCount(std::int32_t value) {
    GameData::Set(std::string(GameDataKeys::DailyCount), value);
}

double DailyRewardManager::NextCollectTime() const {
    // Stored as whole ticks but handled as seconds. With nothing stored the time is 0, so the
    // first reward is due as soon as the clock is at or past zero.
    return TimeUtils::TicksToSeconds(GameData::Get<std::int64_t>(GameDataKeys::NextCollectTime, 0));
}

void DailyRewardManager::SetNextCollectTime(double seconds) {
    GameData::Set(std::string(GameDataKeys::NextCollectTime), TimeUtils::SecondsToTicks(seconds));
}

double DailyRewardManager::RemainingTime() const {
    return NextCollectTime() - TimeUtils::CurrentSeconds();
}

bool DailyRewardManager::Collectable() const {
    return RemainingTime() <= 0 && DailyCount() < static_cast<std::int32_t>(dailyRewards.size());
}

const DailyReward* DailyRewardManager::Reward() const {
    const auto count = static_cast<std::size_t>(DailyCount());
    // Null once every day is collected, since the count then equals the size.
    return count < dailyRewards.size() ? &dailyRewards[count] : nullptr;
}

void DailyRewardManager::Wakeup() {
    for (std::size_t i = 0; i < dailyRewards.size(); ++i)
        dailyRewards[i].Wakeup(*this, static_cast<std::int32_t>(i));
}

void DailyRewardManager::Begin() {
    PrepareTopRewards();
    StartTimer();
    OnChanged.Raise();
}

void DailyRewardManager::GetReward() {
    // Besides refusing an early call, this ensures that the count is a valid index below.
    if (!Collectable()) return;
    const std::int32_t count = DailyCount();
    dailyRewards[static_cast<std::size_t>(count)].GetReward();
    SetDailyCount(count + 1);
    // Must precede StartTimer, which asks Collectable: with the old time still stored, the next
    // day would look due at once and no countdown would start.
    SetNextCollectTime(TimeUtils::DaysToSeconds(TimeUtils::CurrentDays() + 1));
    PrepareTopRewards();
    StartTimer();
    OnChanged.Raise();
}

void DailyRewardManager::PrepareTopRewards() {
    topRewards.clear();
    // Also keeps the division below from dividing by zero.
    if (topRewardCount < 1) return;
    const auto days = static_cast<std::int32_t>(dailyRewards.size());
    // Integer division rounds down to the start of the current group. With groups of 3, 7 days and
    // 4 collected, first is 3 * (4 / 3) = 3 and end is 6, so indices 3 to 5 are shown. With all 7
    // collected, first is 6 and end is 7, so the last group is cut short.
    const std::int32_t first = topRewardCount * (std::min(DailyCount(), days) / topRewardCount);
    const std::int32_t end = std::min(first + topRewardCount, days);
    for (std::int32_t i = first; i < end; ++i)
        topRewards.push_back(&dailyRewards[static_cast<std::size_t>(i)]);
}

void DailyRewardManager::StartTimer() {
    // Stops the old countdown first, so a repeated start does not leave two running.
    StopTimer();
    if (Collectable()) return;
    // With every day collected there is nothing left to wait for.
    if (DailyCount() >= static_cast<std::int32_t>(dailyRewards.size())) return;
    timer = GameCore::Runner::Instance()->StartRoutine(Countdown());
}

void DailyRewardManager::StopTimer() {
    if (!timer.IsRunning()) return;
    // The runner is asked for only if it exists, since this is also called from the destructor;
    // the handle is cleared either way.
    if (GameCore::Runner::IsExist()) GameCore::Runner::Instance()->StopRoutine(timer);
    timer = {};
}

Platform::Routine DailyRewardManager::Countdown() {
    // The check comes before each wait, so listeners get OnTimerChanged at once and again after
    // every interval. When the reward falls due, OnChanged is raised once and the routine ends.
    while (true) {
        if (Collectable()) {
            OnChanged.Raise();
            co_return;
        }
        OnTimerChanged.Raise();
        co_await Platform::WaitSeconds{kTimerInterval};
    }
}

}  // namespace Vantoril::DailyRewardSystem
