#pragma once
// The quest list: a few uncollected quests are active at a time, in list
// order; collecting one's reward brings in the next.
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/rewards/Quest.hpp"
#include "platform/scene/Event.hpp"

namespace Vantoril::QuestSystem {

class QuestManager {
public:
    QuestManager(std::int32_t topQuestCount, std::vector<std::unique_ptr<Quest>> quests);
    ~QuestManager();
    QuestManager(const QuestManager&) = delete;
    QuestManager& operator=(const QuestManager&) = delete;

    std::int32_t TopQuestCount() const { return topQuestCount; }
    const std::vector<Quest*>& Quests() const { return quests; }
    const std::vector<Quest*>& TopQuest() const { return topQuest; }

    void Wakeup();
    void Load();
    void Save() const;
    void Begin() { PrepareTopQuests(); }

    Platform::Event<> OnTopQuestsChanged;

private:
    void PrepareTopQuests();
    void OnBonusReceived(Quest& quest);

    std::int32_t topQuestCount;
    std::vector<std::unique_ptr<Quest>> ownedQuests;
    std::vector<Quest*> quests;
    std::vector<Quest*> topQuest;
};

}  // namespace Vantoril::QuestSystem
