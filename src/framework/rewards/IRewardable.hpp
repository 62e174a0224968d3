#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace Vantoril::Rewards {

// Something a reward can give: it names and shows an amount of itself.
class IRewardable {
public:
    virtual ~IRewardable() = default;
    // A picture reference; empty for none.
    virtual std::string RewardIcon() const = 0;
    // The label for an amount; none when it has no label.
    virtual std::optional<std::string> GetRewardName(std::int32_t value) const = 0;
    virtual void GetReward(std::int32_t value) = 0;
};

}  // namespace Vantoril::Rewards
