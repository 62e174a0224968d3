/*
 * Keeps one chapter's levels in order and its unlock state in GameData. The constructor takes
 * ownership of the levels and builds plain pointer lists over them, which the other methods walk.
 * Initialize needs the chapter's index to be set first, since the tutorial numbers and the unlock
 * key are derived from it. Progress is counted from the levels' stored results each time, not
 * cached.
 */
#include "framework/levels/ChapterData.hpp"

#include "framework/core/ServiceLocator.hpp"
#include "framework/data/GameData.hpp"
#include "framework/levels/LevelManager.hpp"
#include "framework/levels/ProgressReports.hpp"

namespace Vantoril::LevelSystem {

using DataStorage::GameData;
using DataStorage::GameDataKeys;

namespace {

std::vector<LevelSystem::LevelData*> Pointers(const ChapterData::Levels& owned) {
    std::vector<LevelSystem::LevelData*> out;
    out.reserve(owned.size());
    for (const auto& level : owned) out.push_back(level.get());
    return out;
}

}  // namespace

void ChapterData::Authored::Read(Records::RecordReader& fields) {
    fields.Required("id", id);
    fields.Field("icon", icon);
    fields.Field("requiredStar", requiredStar);
    if (id.empty()) fields.Fail("id", "must not be empty");
    if (requiredStar < 0)
        fields.Fail("requiredStar", "must not be negative, got " + std::to_string(requiredStar));
}

// The pointer lists are built from the owned members, not from the moved-from parameters. This
// relies on the owned lists being declared before the pointer lists, as members are initialised in
// declaration order.
ChapterData::ChapterData(Authored authored, Levels tutLevels, Levels levelData)
    : authored(std::move(authored)),
      ownedTutorials(std::move(tutLevels)),
      ownedLevels(std::move(levelData)),
      tutorials(Pointers(ownedTutorials)),
      levels(Pointers(ownedLevels)) {}

LevelSystem::LevelData* ChapterData::NextTut() const {
    // The namespace is spelled out because inside this class plain LevelData names the accessor.
    for (LevelSystem::LevelData* level : tutorials)
        if (!level->WonOnce()) return level;
    return nullptr;
}

std::int32_t ChapterData::CompletedLevelCount() const {
    std::int32_t count = 0;
    for (const LevelSystem::LevelData* level : levels)
        if (level->WonOnce()) ++count;
    return count;
}

bool ChapterData::Unlockable() const {
    return GameData::Star() >= authored.requiredStar;
}

bool ChapterData::Unlocked() const {
    return GameData::Get<bool>(GameDataKeys::ChapterUnlock(index),
                               GameDataKeys::ChapterUnlockDefault);
}

void ChapterData::SetUnlocked(bool value) {
    GameData::Set(GameDataKeys::ChapterUnlock(index), value);
}

void ChapterData::Initialize() {
    if (index == 0) SetUnlocked(true);
    for (std::size_t i = 0; i < tutorials.size(); ++i) {
        LevelSystem::LevelData& level = *tutorials[i];
        const auto n = static_cast<std::int32_t>(i);
        // In the chapter with index 0 the first two tutorials get Index -1000 and -999 and
        // LocalIndex -1 and -2; in the next chapter Index starts at -2000. LocalIndex thus never
        // reaches 0, which LevelData::Unlocked takes as the first ordinary level.
        level.SetIndex(n - 1000 * (index + 1));
        level.SetLocalIndex(-(n + 1));
        level.Initialize(*this);
        level.SetPrevious(i > 0 ? tutorials[i - 1] : nullptr);
        // The last tutorial leads on to the first ordinary level, but that level's own previous
        // link is not set here.
        if (i + 1 < tutorials.size())
            level.SetNext(tutorials[i + 1]);
        else
            level.SetNext(levels.empty() ? nullptr : levels.front());
    }
    // Ordinary levels get only their local place and their chapter here; their Index and links are
    // left as they are.
    for (std::size_t i = 0; i < levels.size(); ++i) {
        levels[i]->SetLocalIndex(static_cast<std::int32_t>(i));
        levels[i]->Initialize(*this);
    }
}

void ChapterData::Unlock(bool ads) {
    SetUnlocked(true);
    // Saved before the event is raised, so listeners run after the unlock has been handed to
    // storage.
    GameData::Save();
    OnUnlocked.Raise();
    ProgressReports::Send(ProgressReport::ChapterUnlocked, UnlockParameters(ads));
}

DataType::ParameterDictionaryPtr ChapterData::UnlockParameters(bool ads) const {
    const auto* manager = GameCore::ServiceLocator::Get<LevelManager>();
    // Linear means that there is no chapter before this one or that all its ordinary levels were
    // won. Winning 9 of 10 gives "early"; tutorials are not considered, and a previous chapter
    // without levels counts as finished.
    const bool linear = !previous || previous->CompletedLevelCount() ==
                                         static_cast<std::int32_t>(previous->LevelData().size());
    auto parameters = std::make_shared<DataType::ParameterDictionary>();
    parameters->Add("chapter_number", std::to_string(index + 1));
    parameters->Add("type of unlock", std::string(ads ? "watching ads" : "star"));
    parameters->Add("stars_consumed", ads ? 0 : authored.requiredStar);
    parameters->Add("stars_remaining", GameData::Star());
    parameters->Add("number_levels_completed", manager ? manager->CompletedLevelCount() : 0);
    parameters->Add("type", std::string(linear ? "linear" : "early"));
    return parameters;
}

}  // namespace Vantoril::LevelSystem
