#pragma once
#include "framework/rewards/Reward.hpp"

namespace Vantoril::LevelRewardSystem {

// One step of the level reward track.
class LevelReward {
public:
    explicit LevelReward(Rewards::Reward reward) : reward(std::move(reward)) {}

    const Rewards::Reward& Reward() const { return reward; }
    void GetReward() const { reward.GetReward(); }

private:
    Rewards::Reward reward;
};

}  // namespace Vantoril::LevelRewardSystem
