// The outcome reports of a level record: what each moment of a level sends to
// analytics, and what the hint and the win store.
#include <memory>

#include "framework/analytics/Analytics.hpp"
#include "framework/core/ServiceLocator.hpp"
#include "framework/data/GameData.hpp"
#include "framework/data/GameDataKeys.hpp"
#include "framework/levels/LevelData.hpp"
#include "framework/skins/SkinDataManager.hpp"

namespace Vantoril::LevelSystem {

using AnalyticsSystem::Analytics;
using DataStorage::GameData;
using DataStorage::GameDataKeys;
using DataType::ParameterDictionary;
using DataType::ParameterDictionaryPtr;

namespace {

// The display name of the skin being worn. A missing skin list reads as no
// skin rather than failing the report: the report matters more than the name.
std::string CurrentSkinName() {
    auto* skins = GameCore::ServiceLocator::TryGet<SkinSystem::SkinDataManager>();
    const SkinSystem::SkinData* current = skins ? skins->CurrentSkinData() : nullptr;
    return current ? current->Name() : std::string();
}

}  // namespace

// Every call builds a new dictionary, so a caller may add fields of its own, as OnLevelRetry does,
// without changing another report.
ParameterDictionaryPtr LevelData::LevelBase() const {
    auto d = std::make_shared<ParameterDictionary>();
    d->Set("level", AnalyticsId());
    d->Set("level_id", Id());
    // WonOnce is read when the report is built, so a level won earlier is sent as "replay" and a
    // level not yet won as "start".
    d->Set("type", std::string(WonOnce() ? "replay" : "start"));
    d->Set("skin", CurrentSkinName());
    return d;
}

// Carries the fields of LevelBase plus the result, the time and the stars. The caller works out
// the stars, so this only records them.
ParameterDictionaryPtr LevelData::EndedReport(bool win, float levelTime, std::int32_t stars) const {
    auto d = std::make_shared<ParameterDictionary>();
    d->Set("level", AnalyticsId());
    d->Set("level_id", Id());
    d->Set("revive_time", std::int32_t{0});
    d->Set("type", std::string(WonOnce() ? "replay" : "start"));
    d->Set("result", std::string(win ? "win" : "lost"));
    d->Set("time", levelTime);
    d->Set("stars", stars);
    d->Set("skin", CurrentSkinName());
    return d;
}

void LevelData::OnLevelStart() {
    Analytics::OnLevelStart(Index(), LevelBase());
    // A tutorial sends two reports, the ordinary level start and then the tutorial start, each
    // with a dictionary of its own.
    if (Tutorial()) Analytics::OnTutorialStart(Index(), LevelBase());
}

void LevelData::OnLevelHint() {
    // A level that already counts as hinted is neither stored nor reported again.
    if (Hinted()) return;
    // The flag is stored and saved before the report goes out, so an exception while saving leaves
    // the hint unreported.
    GameData::Set(GameDataKeys::LevelHint(SaveId()), true);
    GameData::Save();
    Analytics::OnLevelHint(Index(), LevelBase());
}

void LevelData::OnLevelSkip() {
    Analytics::OnLevelSkip(Index(), LevelBase());
}

void LevelData::OnLevelRetry(bool endGame) {
    auto d = LevelBase();
    d->Set("source", std::string(endGame ? "level_end" : "in_game"));
    Analytics::OnLevelRetry(Index(), d);
}

void LevelData::OnLevelEnded(bool win, float levelTime, float playerRemainTime) {
    // A loss or a tutorial reports 0 stars, and CalcStar is not called for either.
    const std::int32_t stars = win && !Tutorial() ? CalcStar(playerRemainTime) : 0;
    Analytics::OnLevelEnded(Index(), EndedReport(win, levelTime, stars));
    if (Tutorial()) Analytics::OnTutorialEnded(Index(), EndedReport(win, levelTime, stars));
}

void LevelData::OnLevelWin(float playerRemainTime) {
    auto d = std::make_shared<ParameterDictionary>();
    d->Set("level", AnalyticsId());
    d->Set("level_id", Id());
    Analytics::OnLevelCompleted(Index(), d);
    // The stars of this win are set whether or not they beat the stored ones, but GainStar runs
    // only on an improvement. With 2 stars stored, a win worth 3 calls GainStar(3); with 3 stored,
    // a win worth 2 changes only the temporary value.
    SetTempStar(CalcStar(playerRemainTime));
    if (InternalStar() < TempStar()) GainStar(TempStar());
}

}  // namespace Vantoril::LevelSystem
