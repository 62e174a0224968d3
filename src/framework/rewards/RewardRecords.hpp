#pragma once
// Reads reward tracks and the rewardable records they point at:
//
//   rewards/Gold.json   {"type": "GoldReward", "icon": "icons/gold"}
//   a reward            {"reward": "rewards/Gold", "value": 50}
//   level reward track  {"rewards": [{"reward": <reward>}, ...]}
//   daily calendar      {"topRewardCount": 3, "dailyRewards": [{"reward": <reward>}, ...]}
//   quest list          {"topQuestCount": 2, "quests": [{"id": "win_3",
//                         "questDescription": {"descFormat": "...", "descFormats": "..."},
//                         "progressEvent": "StarChanged", "questCompareType": "Accumulate",
//                         "required": 3, "resetEvent": "None", "reward": <reward>}, ...]}
//
// Faults are RecordErrors naming the file and the field. Rewards that name
// the same record share one object.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "framework/levels/RecordFiles.hpp"
#include "framework/levels/RecordReader.hpp"
#include "framework/rewards/DailyRewardManager.hpp"
#include "framework/rewards/LevelRewardManager.hpp"
#include "framework/rewards/QuestManager.hpp"
#include "framework/rewards/Reward.hpp"

namespace Vantoril::Rewards {

class RewardRecords {
public:
    explicit RewardRecords(const Records::RecordFiles& files) : files(files) {}

    std::unique_ptr<LevelRewardSystem::LevelRewardManager> LoadLevelRewards(std::string_view name);
    std::unique_ptr<DailyRewardSystem::DailyRewardManager> LoadDailyRewards(std::string_view name);
    std::unique_ptr<QuestSystem::QuestManager> LoadQuests(std::string_view name);

    // A reward written as an object of `fields`.
    Reward ReadReward(Records::RecordReader& fields);
    // The rewardable record of that name, read once.
    std::shared_ptr<AuthoredObject> LoadObject(const std::string& name, const std::string& namedBy);

private:
    std::unique_ptr<QuestSystem::Quest> ReadQuest(Records::RecordReader& fields);

    const Records::RecordFiles& files;
    std::map<std::string, std::shared_ptr<AuthoredObject>, std::less<>> objects;
};

}  // namespace Vantoril::Rewards
