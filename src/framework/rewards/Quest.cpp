/*
 * Counts bus events towards a goal and gives a reward once it is reached. Wakeup clears the state,
 * Load replaces it from the stored record, and Listen subscribes the two handlers. Reaching the
 * goal unsubscribes them and raises OnCompleted; GetReward then pays out and raises
 * OnBonusReceived. Count and collected flag reach the store only through Save.
 */
#include "framework/rewards/Quest.hpp"

#include <algorithm>
#include <stdexcept>

#include "framework/data/GameData.hpp"
#include "framework/debug/Vantlog.hpp"

namespace Vantoril::QuestSystem {

using DataStorage::GameData;
using DebugUtils::Vantlog;
using Observer::EventDispatcher;
using Observer::EventListener;
using Observer::EventType;

Quest::Quest(Authored authored) : authored(std::move(authored)) {}

Quest::~Quest() {
    // The bus outlives quests; it must not call into a destroyed one.
    StopListen();
}

float Quest::Progress() const {
    // A goal of 0 or less must not be divided by. An accumulating quest with goal 0 and count 0
    // shows 1, because 0 >= 0 completes it.
    if (authored.required <= 0) return Completed() ? 1.0f : 0.0f;
    return std::clamp(static_cast<float>(current) / static_cast<float>(authored.required), 0.0f,
                      1.0f);
}

bool Quest::Completed() const {
    switch (authored.questCompareType) {
        case QuestCompareType::ExactValue:
            return current == authored.required;
        case QuestCompareType::Accumulate:
            return current >= authored.required;
    }
    throw std::logic_error("Quest " + authored.id + " has an unknown compare type " +
                           std::to_string(static_cast<std::int32_t>(authored.questCompareType)));
}

std::string Quest::Desc() const {
    return authored.questDescription.Format(authored.required);
}

void Quest::Wakeup() {
    current = 0;
    collected = false;
}

void Quest::Load() {
    // Without a record the present values stay, so a clean start depends on Wakeup having run
    // before.
    if (!GameData::Storage().ContainsKey(authored.id)) return;
    const QuestData stored = GameData::Get<QuestData>(authored.id, QuestData{});
    current = stored.current;
    collected = stored.collected;
}

void Quest::Save() const {
    GameData::Set(authored.id, QuestData{current, collected});
}

void Quest::Listen() {
    EventDispatcher::AddListener(authored.progressEvent,
                                 EventListener(this, &Quest::OnProgressEvent));
    EventDispatcher::AddListener(authored.resetEvent, EventListener(this, &Quest::OnResetEvent));
    listening = true;
}

void Quest::StopListen() {
    // Completion, the manager and the destructor can each call this; the flag makes a repeated
    // call do nothing.
    if (!listening) return;
    EventDispatcher::RemoveListener(authored.progressEvent,
                                    EventListener(this, &Quest::OnProgressEvent));
    EventDispatcher::RemoveListener(authored.resetEvent, EventListener(this, &Quest::OnResetEvent));
    listening = false;
}

void Quest::OnProgressEvent(EventType type, const std::any& data) {
    if (Completed() || collected) return;
    // The pointer form of any_cast gives null on a mismatch instead of throwing, and it wants the
    // exact type: a 64-bit integer is refused too.
    const auto* amount = std::any_cast<std::int32_t>(&data);
    if (!amount) {
        // Counting a payload of another kind would count garbage.
        Vantlog::LogErrorFormat("Quest {0} expects a 32-bit integer with event {1}!!!", authored.id,
                                static_cast<std::int32_t>(type));
        return;
    }
    // With goal 3 and count 2, an event of 2 brings an accumulating quest to 4 and completes it,
    // while an exact one is set to 2 and stays open.
    if (authored.questCompareType == QuestCompareType::ExactValue)
        current = *amount;
    else
        current += *amount;
    Vantlog::Log(Desc() + ":" + std::to_string(current) + "/" + std::to_string(authored.required));
    OnProgressChanged.Raise(*this);
    if (Completed()) {
        StopListen();
        Vantlog::Log(Desc() + ":" + "True");
        OnCompleted.Raise(*this);
    }
}

void Quest::OnResetEvent(EventType, const std::any&) {
    // A completed quest waiting for its reward keeps its count.
    if (Completed() || collected) return;
    current = 0;
    OnProgressChanged.Raise(*this);
}

void Quest::GetReward() {
    if (!Completed() || collected) return;
    authored.reward.GetReward();
    // Set before the event is raised: the manager's listener rebuilds the active list from this
    // flag and would otherwise pick the quest again.
    collected = true;
    OnBonusReceived.Raise(*this);
}

}  // namespace Vantoril::QuestSystem
