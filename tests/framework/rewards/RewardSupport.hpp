#pragma once
// A rewardable that remembers what it was given, and a record that is not
// rewardable at all.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/rewards/AuthoredObject.hpp"
#include "framework/rewards/IRewardable.hpp"
#include "framework/rewards/Reward.hpp"

namespace RewardTests {

class CountingReward : public Vantoril::Rewards::AuthoredObject,
                       public Vantoril::Rewards::IRewardable {
public:
    explicit CountingReward(std::string name) : AuthoredObject(std::move(name)) {}
    std::string RewardIcon() const override { return "icons/" + Name(); }
    std::optional<std::string> GetRewardName(std::int32_t value) const override {
        if (value < 0) return std::nullopt;
        return Name() + " x" + std::to_string(value);
    }
    void GetReward(std::int32_t value) override { given.push_back(value); }

    std::vector<std::int32_t> given;
};

// Rewards of one counting record, with these amounts.
inline std::vector<Vantoril::Rewards::Reward> RewardsOf(
    const std::shared_ptr<CountingReward>& object, const std::vector<std::int32_t>& values) {
    std::vector<Vantoril::Rewards::Reward> rewards;
    for (std::int32_t value : values) rewards.emplace_back(object, value);
    return rewards;
}

}  // namespace RewardTests
