/*
 * Owns the quests and keeps a short list of active ones, which it subscribes to the bus and whose
 * collected rewards it listens for. Begin builds the list and each collected reward rebuilds it;
 * Load belongs before Begin, since the choice rests on the collected flags.
 */
#include "framework/rewards/QuestManager.hpp"

namespace Vantoril::QuestSystem {

using BonusListener = Platform::Listener<Quest&>;

QuestManager::QuestManager(std::int32_t topQuestCount, std::vector<std::unique_ptr<Quest>> quests)
    : topQuestCount(topQuestCount), ownedQuests(std::move(quests)) {
    for (const auto& quest : ownedQuests) this->quests.push_back(quest.get());
}

QuestManager::~QuestManager() {
    for (Quest* quest : topQuest)
        quest->OnBonusReceived -= BonusListener(this, &QuestManager::OnBonusReceived);
}

void QuestManager::Wakeup() {
    for (Quest* quest : quests) quest->Wakeup();
}

void QuestManager::Load() {
    for (Quest* quest : quests) quest->Load();
}

void QuestManager::Save() const {
    for (const Quest* quest : quests) quest->Save();
}

void QuestManager::PrepareTopQuests() {
    const BonusListener bonus(this, &QuestManager::OnBonusReceived);
    // Detach the old list first: a quest that stays active would otherwise hold the bonus listener
    // twice.
    for (Quest* quest : topQuest) {
        quest->StopListen();
        quest->OnBonusReceived -= bonus;
    }
    topQuest.clear();
    for (Quest* quest : quests) {
        if (static_cast<std::int32_t>(topQuest.size()) >= topQuestCount) break;
        if (!quest->Collected()) topQuest.push_back(quest);
    }
    for (Quest* quest : topQuest) {
        // A completed but uncollected quest keeps its place without listening, until its reward is
        // taken.
        if (!quest->Completed()) quest->Listen();
        quest->OnBonusReceived += bonus;
    }
    OnTopQuestsChanged.Raise();
}

void QuestManager::OnBonusReceived(Quest&) {
    PrepareTopQuests();
}

}  // namespace Vantoril::QuestSystem
