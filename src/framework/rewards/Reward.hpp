#pragma once
// An amount of something rewardable, as reward tracks hold it.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/rewards/AuthoredObject.hpp"
#include "framework/rewards/IRewardable.hpp"

namespace Vantoril::Rewards {

class Reward {
public:
    Reward() = default;
    Reward(std::shared_ptr<AuthoredObject> reward, std::int32_t value)
        : reward(std::move(reward)), value(value) {}

    const std::shared_ptr<AuthoredObject>& Object() const { return reward; }
    std::int32_t Value() const { return value; }

    // The referenced record as a rewardable; null when it is none.
    IRewardable* RewardObject() const;
    // Empty when there is nothing rewardable.
    std::string Icon() const;
    std::string RewardName() const;
    // Gives the amount; a record that is not rewardable is logged and gives nothing.
    void GetReward() const;

private:
    std::shared_ptr<AuthoredObject> reward;
    std::int32_t value = 0;
};

}  // namespace Vantoril::Rewards
