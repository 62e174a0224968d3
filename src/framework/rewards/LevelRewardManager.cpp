/*
 * Keeps a reward bar and a reward index in the game data store and reads both afresh on each use
 * instead of caching them. Wins add to the bar; once it reads full, collecting gives the reward at
 * the index, moves the index on and empties the bar. The bar's previous value lives in the object
 * alone, so it starts at 0 in a new one.
 */
#include "framework/rewards/LevelRewardManager.hpp"

#include <algorithm>
#include <string>

#include "framework/data/GameData.hpp"
#include "framework/debug/Vantlog.hpp"
#include "framework/types/SaturatingAdd.hpp"

namespace Vantoril::LevelRewardSystem {

using DataStorage::GameData;
using DataStorage::GameDataKeys;

LevelRewardManager::LevelRewardManager(std::vector<LevelReward> rewards)
    : rewards(std::move(rewards)) {}

float LevelRewardManager::CurrentProgress() const {
    return std::clamp(GameData::Get<float>(GameDataKeys::LevelRewardProgress, 0.0f), 0.0f, 1.0f);
}

void LevelRewardManager::SetCurrentProgress(float value) {
    GameData::Set(std::string(GameDataKeys::LevelRewardProgress), value);
}

std::int32_t LevelRewardManager::CurrentIndex() const {
    return GameData::Get<std::int32_t>(GameDataKeys::LevelRewardIndex, 0);
}

void LevelRewardManager::SetCurrentIndex(std::int32_t value) {
    GameData::Set(std::string(GameDataKeys::LevelRewardIndex), value);
}

const LevelReward* LevelRewardManager::CurrentReward() const {
    if (rewards.empty()) return nullptr;
    // The stored index may run past the list: with 3 rewards, an index of 5 is clamped to 2, the
    // last one.
    const auto last = static_cast<std::int32_t>(rewards.size()) - 1;
    return &rewards[static_cast<std::size_t>(std::clamp(CurrentIndex(), 0, last))];
}

void LevelRewardManager::AddProgress(float ratio) {
    // The sum starts from the clamped bar, so repeated wins don't pile up: a full bar stores 1.25,
    // and the next win stores 1.25 again.
    previousProgress = CurrentProgress();
    SetCurrentProgress(previousProgress + ratio);
}

void LevelRewardManager::GetReward() {
    if (!CanGetReward()) return;
    const LevelReward* reward = CurrentReward();
    if (!reward) {
        // Keep the full bar: it is collected once the list has a reward.
        DebugUtils::Vantlog::LogError("The level reward track has no rewards!!!");
        return;
    }
    reward->GetReward();
    SetCurrentIndex(DataType::SaturatingAdd(CurrentIndex(), 1));
    SetCurrentProgress(0);
    previousProgress = 0;
}

void LevelRewardManager::LoseReward() {
    SetCurrentProgress(0);
    previousProgress = 0;
}

}  // namespace Vantoril::LevelRewardSystem
