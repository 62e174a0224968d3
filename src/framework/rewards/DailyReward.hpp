/*
 * Holds one calendar day as a reward, a position and a pointer to the manager, which is asked for
 * the collection state because the day stores none itself.
 */
#pragma once
#include <cstdint>

#include "framework/rewards/Reward.hpp"

namespace Vantoril::DailyRewardSystem {

class DailyRewardManager;

// One day of the daily reward calendar.
class DailyReward {
public:
    explicit DailyReward(Rewards::Reward reward) : reward(std::move(reward)) {}

    const Rewards::Reward& Reward() const { return reward; }
    std::int32_t Index() const { return index; }
    DailyRewardManager* Manager() const { return manager; }

    bool Collected() const;
    // Today's reward, and today may collect.
    bool Collectable() const;

    // The manager is not owned and must stay at the same address while the day refers to it.
    void Wakeup(DailyRewardManager& owner, std::int32_t position) {
        manager = &owner;
        index = position;
    }
    // Checks nothing and records nothing; DailyRewardManager::GetReward does both around this
    // call.
    void GetReward() const { reward.GetReward(); }

private:
    Rewards::Reward reward;
    std::int32_t index = 0;
    DailyRewardManager* manager = nullptr;
};

}  // namespace Vantoril::DailyRewardSystem
