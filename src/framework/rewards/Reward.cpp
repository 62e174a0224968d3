/*
 * Passes an amount on to the record it points at, after finding out at run time whether that
 * record is an IRewardable.
 */
#include "framework/rewards/Reward.hpp"

#include "framework/debug/Vantlog.hpp"

namespace Vantoril::Rewards {

IRewardable* Reward::RewardObject() const {
    // Casts sideways between two bases of the same object; a null record gives null as well.
    return dynamic_cast<IRewardable*>(reward.get());
}

std::string Reward::Icon() const {
    const IRewardable* rewardable = RewardObject();
    return rewardable ? rewardable->RewardIcon() : std::string();
}

std::string Reward::RewardName() const {
    const IRewardable* rewardable = RewardObject();
    if (!rewardable) return {};
    // A record without a label reads the same as no record: empty text.
    return rewardable->GetRewardName(value).value_or(std::string());
}

void Reward::GetReward() const {
    if (IRewardable* rewardable = RewardObject()) {
        rewardable->GetReward(value);
        return;
    }
    DebugUtils::Vantlog::LogErrorFormat("{0} is not implemented {1}",
                                        reward ? reward->Name() : std::string(), "IRewardable");
}

}  // namespace Vantoril::Rewards
