#pragma once
// An amount of gold. The game keeps no gold balance, so giving it changes
// nothing; it exists to be named and shown.
#include "framework/rewards/AuthoredObject.hpp"
#include "framework/rewards/IRewardable.hpp"

namespace Vantoril::Rewards {

class GoldReward : public AuthoredObject, public IRewardable {
public:
    GoldReward(std::string name, std::string icon)
        : AuthoredObject(std::move(name)), icon(std::move(icon)) {}

    std::string RewardIcon() const override { return icon; }
    // "+50" for 50.
    std::optional<std::string> GetRewardName(std::int32_t value) const override;
    void GetReward(std::int32_t) override {}

private:
    std::string icon;
};

}  // namespace Vantoril::Rewards
