/*
 * Works out a day's state by comparing its index with the manager's count of collected days;
 * before Wakeup both answers are false.
 */
#include "framework/rewards/DailyReward.hpp"

#include "framework/rewards/DailyRewardManager.hpp"

namespace Vantoril::DailyRewardSystem {

bool DailyReward::Collected() const {
    return manager && index < manager->DailyCount();
}

bool DailyReward::Collectable() const {
    return manager && manager->Collectable() && manager->DailyCount() == index;
}

}  // namespace Vantoril::DailyRewardSystem
