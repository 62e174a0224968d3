/*
 * Labels an amount of gold by putting its decimal digits behind a literal plus sign.
 */
#include "framework/rewards/GoldReward.hpp"

#include "framework/debug/Vantlog.hpp"

namespace Vantoril::Rewards {

std::optional<std::string> GoldReward::GetRewardName(std::int32_t value) const {
    return DebugUtils::Vantlog::Format("+{0}", {std::to_string(value)});
}

}  // namespace Vantoril::Rewards
