/*
 * Implements the game's typed settings and counters as static accessors over one lazily created
 * store. StorageSlot picks where that store lives, Storage() fills the slot when it is empty, and
 * the accessors reach the store through Get and Set. WaitForSaves and ResetStorage use the slot
 * directly, so neither creates a store just to wait for it or drop it.
 */
#include "framework/data/GameData.hpp"

#include <any>
#include <memory>

#include "framework/core/EventDispatcher.hpp"
#include "framework/core/GameServices.hpp"
#include "framework/core/TimeUtils.hpp"

namespace Vantoril::DataStorage {

using Keys = GameDataKeys;
using Utils::TimeUtils;

namespace {

// The current GameServices owns the slot; with none current, the static one is used. Nothing here
// moves a store between the two, so a switch of services also switches the data seen.
std::unique_ptr<DataStorage>& StorageSlot() {
    if (auto* services = GameCore::GameServices::Current()) return services->StorageSlot();
    static std::unique_ptr<DataStorage> fallback;
    return fallback;
}

// Set takes a std::string, to which a string_view does not convert implicitly.
std::string KeyText(std::string_view key) {
    return std::string(key);
}

}  // namespace

DataStorage& GameData::Storage() {
    auto& storage = StorageSlot();
    if (!storage) storage = std::make_unique<DataStorage>(kFileName);
    return *storage;
}

void GameData::WaitForSaves() {
    if (const auto& storage = StorageSlot()) storage->WaitForWrites();
}

void GameData::ResetStorage() {
    StorageSlot().reset();
}

std::int32_t GameData::Star() {
    return Get<std::int32_t>(Keys::Star, 0);
}
void GameData::SetStar(std::int32_t value) {
    Set(KeyText(Keys::Star), value);
    // Sent after Set, so a listener that calls Star() already reads the new total.
    Observer::EventDispatcher::Dispatch(Observer::EventType::StarChanged, std::any(value));
}

std::int32_t GameData::LevelWinCount() {
    return Get<std::int32_t>(Keys::LevelWinCount, 0);
}
void GameData::SetLevelWinCount(std::int32_t value) {
    Set(KeyText(Keys::LevelWinCount), value);
}

std::int32_t GameData::RewardedCount() {
    return Get<std::int32_t>(Keys::RewardedCount, 0);
}
void GameData::SetRewardedCount(std::int32_t value) {
    Set(KeyText(Keys::RewardedCount), value);
}

std::int32_t GameData::InterstitialCount() {
    return Get<std::int32_t>(Keys::InterstitialCount, 0);
}
void GameData::SetInterstitialCount(std::int32_t value) {
    Set(KeyText(Keys::InterstitialCount), value);
}

double GameData::LastLoginTime() {
    // The default 0 is in ticks, since the conversion happens after the lookup.
    return TimeUtils::TicksToSeconds(Get<std::int64_t>(Keys::LastLoginTime, 0));
}
void GameData::SetLastLoginTime(double seconds) {
    Set(KeyText(Keys::LastLoginTime), TimeUtils::SecondsToTicks(seconds));
}

double GameData::LastActiveTime() {
    return TimeUtils::TicksToSeconds(Get<std::int64_t>(Keys::LastActiveTime, 0));
}
void GameData::SetLastActiveTime(double seconds) {
    Set(KeyText(Keys::LastActiveTime), TimeUtils::SecondsToTicks(seconds));
}

bool GameData::Music() {
    // A file without the key reads as on, so only a stored false turns it off.
    return Get<bool>(Keys::Music, true);
}
void GameData::SetMusic(bool on) {
    Set(KeyText(Keys::Music), on);
}

bool GameData::Sound() {
    return Get<bool>(Keys::Sound, true);
}
void GameData::SetSound(bool on) {
    Set(KeyText(Keys::Sound), on);
}

bool GameData::Vibration() {
    return Get<bool>(Keys::Vibration, true);
}
void GameData::SetVibration(bool on) {
    Set(KeyText(Keys::Vibration), on);
}

}  // namespace Vantoril::DataStorage
