// A reward gives its amount through the record it points at, and reports a
// record that cannot give anything instead of failing.
#include "framework/rewards/Reward.hpp"

#include <gtest/gtest.h>

#include "RewardSupport.hpp"
#include "framework/rewards/GoldReward.hpp"
#include "platform/log/Log.hpp"

namespace {

using Platform::LogLevel;
using RewardTests::CountingReward;
using Vantoril::Rewards::AuthoredObject;
using Vantoril::Rewards::GoldReward;
using Vantoril::Rewards::Reward;

// A reward pairs a record with an amount and asks the record, through IRewardable, for its icon,
// its label and the payout. If the record does not implement that interface, the reward has no
// object and empty texts, and collecting it logs an error.
TEST(RewardTest, ARewardableRecordIsShownNamedAndGivenTheAmount) {
    auto object = std::make_shared<CountingReward>("gems");
    const Reward reward(object, 7);
    EXPECT_EQ(reward.RewardObject(), object.get());
    EXPECT_EQ(reward.Icon(), "icons/gems");
    EXPECT_EQ(reward.RewardName(), "gems x7");
    reward.GetReward();
    EXPECT_EQ(object->given, std::vector<std::int32_t>{7});
    // CountingReward returns no label for a negative amount, and the reward turns that into an
    // empty string.
    EXPECT_EQ(Reward(object, -1).RewardName(), "") << "a rewardable without a label";
}

TEST(RewardTest, ARecordThatIsNotRewardableGivesNothingAndIsLogged) {
    Platform::LogCapture log;
    const Reward reward(std::make_shared<AuthoredObject>("skins/Normal"), 5);
    EXPECT_EQ(reward.RewardObject(), nullptr);
    EXPECT_EQ(reward.Icon(), "");
    EXPECT_EQ(reward.RewardName(), "");
    reward.GetReward();
    // Exactly one line: asking for the object, icon and name logged nothing, only GetReward did.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"skins/Normal is not implemented IRewardable"});
}

TEST(RewardTest, GoldIsLabelledWithItsAmountAndGivesNothing) {
    auto gold = std::make_shared<GoldReward>("rewards/Gold", "icons/gold");
    EXPECT_EQ(Reward(gold, 50).RewardName(), "+50");
    EXPECT_EQ(Reward(gold, 0).RewardName(), "+0");
    EXPECT_EQ(Reward(gold, 0).Icon(), "icons/gold");
    Platform::LogCapture log;
    Reward(gold, 50).GetReward();
    // An empty log shows that gold counts as rewardable, since any other record would have left an
    // error here.
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
