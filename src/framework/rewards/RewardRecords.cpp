/*
 * Turns record files into the managers for level rewards, daily rewards and quests. Each loader
 * reads one document, walks its entries in file order through a RecordReader and hands the
 * finished list to a new manager. Rewards of all three kinds pass through ReadReward and
 * LoadObject, which keeps one shared object per record name for as long as this loader lives. An
 * object's CheckAllRead comes after the reads of its fields.
 */
#include "framework/rewards/RewardRecords.hpp"

#include <set>
#include <vector>

#include "framework/rewards/GoldReward.hpp"

namespace Vantoril::Rewards {

using Observer::EventType;
using Records::RecordReader;

namespace {

// The spellings a quest file may use for its progress and reset events; a new event type needs an
// entry here before a quest can name it.
const std::initializer_list<Platform::EnumName<EventType>> kEventNames = {
    {"None", EventType::None},
    {"GoldChanged", EventType::GoldChanged},
    {"DiamondChanged", EventType::DiamondChanged},
    {"ShakeCamera", EventType::ShakeCamera},
    {"AdsShowing", EventType::AdsShowing},
    {"AdsClosed", EventType::AdsClosed},
    {"StarChanged", EventType::StarChanged},
};

// The lowest accepted value is 1; 0 fails with its number in the message.
void RequirePositive(RecordReader& fields, std::string_view key, std::int32_t value) {
    if (value < 1) fields.Fail(key, "must be at least 1, got " + std::to_string(value));
}

}  // namespace

std::shared_ptr<AuthoredObject> RewardRecords::LoadObject(const std::string& name,
                                                          const std::string& namedBy) {
    // Only the first request for a name reads the file. Later ones get the kept object, and
    // namedBy plays no part in them.
    if (const auto it = objects.find(name); it != objects.end()) return it->second;
    const auto document = files.Read(name, namedBy);
    RecordReader fields(files.DisplayPath(name), *document);
    std::string type;
    fields.Required("type", type);
    std::shared_ptr<AuthoredObject> object;
    if (type == "GoldReward") {
        std::string icon;
        fields.Field("icon", icon);
        object = std::make_shared<GoldReward>(name, std::move(icon));
    } else {
        fields.Fail("type", "unknown reward record type \"" + type + "\" (known: \"GoldReward\")");
    }
    fields.CheckAllRead();
    // Kept only after the checks above, so a record that faulted in them is not handed out by a
    // later request.
    objects.emplace(name, object);
    return object;
}

Reward RewardRecords::ReadReward(RecordReader& fields) {
    std::string name;
    std::int32_t value = 0;
    fields.Required("reward", name);
    fields.Required("value", value);
    // Finishes the reward object here, so callers check just the object around it.
    fields.CheckAllRead();
    // The text names the file and field asking for the record, so that a failed read can be traced
    // back to them.
    return Reward(LoadObject(name, fields.File() + " field '" + fields.FieldPath("reward") + "'"),
                  value);
}

std::unique_ptr<LevelRewardSystem::LevelRewardManager> RewardRecords::LoadLevelRewards(
    std::string_view name) {
    const auto document = files.Read(name);
    RecordReader fields(files.DisplayPath(name), *document);
    std::vector<LevelRewardSystem::LevelReward> rewards;
    for (RecordReader& step : fields.Objects("rewards")) {
        RecordReader reward = step.Object("reward");
        rewards.emplace_back(ReadReward(reward));
        step.CheckAllRead();
    }
    fields.CheckAllRead();
    // With no rewards CurrentReward would be null and a full bar could not be collected, so an
    // empty track is refused at load.
    if (rewards.empty()) fields.Fail("rewards", "the track needs at least one reward");
    return std::make_unique<LevelRewardSystem::LevelRewardManager>(std::move(rewards));
}

std::unique_ptr<DailyRewardSystem::DailyRewardManager> RewardRecords::LoadDailyRewards(
    std::string_view name) {
    const auto document = files.Read(name);
    RecordReader fields(files.DisplayPath(name), *document);
    std::int32_t topRewardCount = 0;
    fields.Required("topRewardCount", topRewardCount);
    // A page size below 1 would show no page of days.
    RequirePositive(fields, "topRewardCount", topRewardCount);
    std::vector<DailyRewardSystem::DailyReward> days;
    for (RecordReader& day : fields.Objects("dailyRewards")) {
        RecordReader reward = day.Object("reward");
        days.emplace_back(ReadReward(reward));
        day.CheckAllRead();
    }
    fields.CheckAllRead();
    return std::make_unique<DailyRewardSystem::DailyRewardManager>(topRewardCount, std::move(days));
}

std::unique_ptr<QuestSystem::Quest> RewardRecords::ReadQuest(RecordReader& fields) {
    QuestSystem::Quest::Authored authored;
    fields.Required("id", authored.id);
    // The id becomes the key of the stored progress, so each quest needs one.
    if (authored.id.empty()) fields.Fail("id", "must not be empty");
    RecordReader description = fields.Object("questDescription");
    std::string descFormat;
    std::string descFormats;
    description.Required("descFormat", descFormat);
    description.Required("descFormats", descFormats);
    description.CheckAllRead();
    authored.questDescription = QuestSystem::QuestDescription(descFormat, descFormats);
    // Enum returns false when the field is absent. This field is made mandatory by hand, because
    // the default, None, would pass for a chosen event.
    if (!fields.Enum("progressEvent", authored.progressEvent, kEventNames))
        fields.Fail("progressEvent", "missing required field");
    // Optional, as the result is ignored; the quest starts out with Accumulate.
    fields.Enum("questCompareType", authored.questCompareType,
                {{"Accumulate", QuestSystem::QuestCompareType::Accumulate},
                 {"ExactValue", QuestSystem::QuestCompareType::ExactValue}});
    fields.Required("required", authored.required);
    // Zero is allowed: an accumulating quest with goal 0 is complete from the start. A goal of -1
    // fails.
    if (authored.required < 0)
        fields.Fail("required", "must not be negative, got " + std::to_string(authored.required));
    // Optional too, with None as the starting value.
    fields.Enum("resetEvent", authored.resetEvent, kEventNames);
    RecordReader reward = fields.Object("reward");
    authored.reward = ReadReward(reward);
    fields.CheckAllRead();
    return std::make_unique<QuestSystem::Quest>(std::move(authored));
}

std::unique_ptr<QuestSystem::QuestManager> RewardRecords::LoadQuests(std::string_view name) {
    const auto document = files.Read(name);
    RecordReader fields(files.DisplayPath(name), *document);
    std::int32_t topQuestCount = 0;
    fields.Required("topQuestCount", topQuestCount);
    // With a count of 0 the manager would stop before its first quest, and none would ever become
    // active.
    RequirePositive(fields, "topQuestCount", topQuestCount);
    std::vector<std::unique_ptr<QuestSystem::Quest>> quests;
    std::set<std::string, std::less<>> ids;
    for (RecordReader& entry : fields.Objects("quests")) {
        // The quest is moved into the list before its id is checked, so the check below reads the
        // id from the list's last element. File order is kept and decides which quests become
        // active first.
        quests.push_back(ReadQuest(entry));
        // The id is the quest's storage key: two quests would share progress.
        if (!ids.insert(quests.back()->Id()).second)
            entry.Fail("id", "another quest already has the id \"" + quests.back()->Id() + "\"");
    }
    fields.CheckAllRead();
    return std::make_unique<QuestSystem::QuestManager>(topQuestCount, std::move(quests));
}

}  // namespace Vantoril::Rewards
