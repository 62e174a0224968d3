/*
 * Reads a skin's authored record and keeps its unlock state in the game's stored data rather than
 * in the object, so Unlocked asks storage on each call. Unlock writes the flag, reports it, saves
 * and then raises OnUnlocked. Apply stores nothing itself: it raises OnSelected, which the manager
 * hears once its Initialize has run, and the manager decides whether the choice changes.
 */
#include "framework/skins/SkinData.hpp"

#include <utility>

#include "framework/core/ServiceLocator.hpp"
#include "framework/data/GameData.hpp"
#include "framework/levels/LevelManager.hpp"
#include "framework/levels/ProgressReports.hpp"
#include "framework/skins/SkinDataManager.hpp"

namespace Vantoril::SkinSystem {

using DataStorage::GameData;
using DataStorage::GameDataKeys;

namespace {

// The level being played is the catalogue's current one.
std::string PlayedLevelNumber() {
    // Empty text when no level catalogue is registered or no level is current, so the report still
    // carries a level_number.
    const auto* catalogue = GameCore::ServiceLocator::Get<LevelSystem::LevelManager>();
    const LevelSystem::LevelData* level = catalogue ? catalogue->CurrentLevel() : nullptr;
    return level ? level->AnalyticsId() : std::string();
}

}  // namespace

void FigureColors::Read(Records::RecordReader& fields) {
    fields.Required("skinColor", skinColor);
    fields.Required("topColor", topColor);
    fields.Required("bottomColor", bottomColor);
    fields.Required("shoeColor", shoeColor);
    fields.Required("hairColor", hairColor);
    fields.Required("accentColor", accentColor);
    fields.CheckAllRead();
}

// Leaves CheckAllRead to the caller, as SkinListLoader does; the nested colour objects check
// themselves.
void SkinData::Authored::Read(Records::RecordReader& fields) {
    fields.Required("id", id);
    fields.Required("name", name);
    fields.Field("isDefault", isDefault);
    fields.Field("icon", icon);
    for (auto [key, colors] :
         {std::pair{"playerColors", &playerColors}, std::pair{"pursuerColors", &pursuerColors}}) {
        // An absent set stays nullopt, which SkinSelector::Dress takes as leaving the figures
        // alone; a present one must give all six slots.
        if (!fields.Has(key)) continue;
        Records::RecordReader nested = fields.Object(key);
        colors->emplace().Read(nested);
    }
    if (id.empty()) fields.Fail("id", "must not be empty");
}

SkinData::SkinData(Authored authored) : authored(std::move(authored)) {}

bool SkinData::IsCurrent() const {
    return manager && manager->CurrentSkinData() == this;
}

bool SkinData::Unlocked() const {
    return GameData::Get<bool>(GameDataKeys::SkinUnlock(authored.id), authored.isDefault);
}

void SkinData::SetUnlocked(bool value) {
    GameData::Set(GameDataKeys::SkinUnlock(authored.id), value);
}

void SkinData::Unlock() {
    if (Unlocked()) return;
    SetUnlocked(true);
    LevelSystem::ProgressReports::Send(
        LevelSystem::ProgressReport::SkinUnlocked,
        std::make_shared<DataType::ParameterDictionary>(DataType::ParameterDictionary{
            {"name", authored.name}, {"level_number", PlayedLevelNumber()}}));
    GameData::Save();
    OnUnlocked.Raise(*this);
}

void SkinData::Apply() {
    // A locked skin that is current still raises the event, but SkinDataManager::Apply then
    // returns without storing.
    if (Unlocked() || IsCurrent()) OnSelected.Raise(*this);
}

}  // namespace Vantoril::SkinSystem
