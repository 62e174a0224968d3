/*
 * Builds one flat, linked list of levels out of the ordered chapters and keeps the level being
 * played in step with the index in the saved data. Initialize has to run first: it numbers and
 * links chapters and levels, clamps the stored index into the list and passes that level to
 * SetCurrentLevel. SetCurrentLevel may divert play to a tutorial, then stores the index to resume
 * from and saves. A pinned level overrides the outcome of Initialize without changing what was
 * stored.
 */
#include "framework/levels/LevelManager.hpp"

#include <algorithm>

#include "framework/data/GameData.hpp"
#include "framework/debug/Vantlog.hpp"

namespace Vantoril::LevelSystem {

using DataStorage::GameData;
using DataStorage::GameDataKeys;
using DebugUtils::Vantlog;

LevelManager::LevelManager(std::vector<std::unique_ptr<LevelSystem::ChapterData>> chapters)
    : ownedChapters(std::move(chapters)) {
    // The parameter hides the member of the same name, hence this->. The raw pointers stay valid
    // because ownedChapters keeps the objects alive.
    for (const auto& chapter : ownedChapters) this->chapters.push_back(chapter.get());
}

std::int32_t LevelManager::CompletedLevelCount() const {
    return static_cast<std::int32_t>(
        std::count_if(levels.begin(), levels.end(), [](const auto* l) { return l->WonOnce(); }));
}

void LevelManager::Initialize() {
    for (std::size_t i = 0; i < chapters.size(); ++i) {
        chapters[i]->SetIndex(static_cast<std::int32_t>(i));
        chapters[i]->SetNext(i + 1 < chapters.size() ? chapters[i + 1] : nullptr);
        chapters[i]->SetPrevious(i > 0 ? chapters[i - 1] : nullptr);
    }
    // Emptied first so that a repeated Initialize does not list every level twice.
    levels.clear();
    for (const auto* chapter : chapters)
        levels.insert(levels.end(), chapter->LevelData().begin(), chapter->LevelData().end());
    // Numbering runs on across chapters: after a chapter of 3 levels, the next chapter's first
    // level gets index 3, and its previous level is the one with index 2.
    for (std::size_t j = 0; j < levels.size(); ++j) {
        levels[j]->SetIndex(static_cast<std::int32_t>(j));
        levels[j]->SetNext(j + 1 < levels.size() ? levels[j + 1] : nullptr);
        levels[j]->SetPrevious(j > 0 ? levels[j - 1] : nullptr);
    }
    for (auto* chapter : chapters) chapter->Initialize();

    // SetCurrentLevel clears the pin, so it is kept here and put back afterwards.
    LevelSystem::LevelData* const pin = pinned;
    if (levels.empty()) {
        if (!pin) Vantlog::LogError("The level catalogue has no levels!!!");
    } else {
        // With 10 levels, a stored 12 becomes 9 and a negative value becomes 0.
        const std::int32_t index = ClampedIndex(LevelIndex());
        SetLevelIndex(index);
        try {
            SetCurrentLevel(levels[static_cast<std::size_t>(index)]);
        } catch (...) {
            // Its save failed (and said so); the pinned level still plays.
            if (pin) currentLevel = pinned = pin;
            throw;
        }
    }
    if (pin) currentLevel = pinned = pin;
}

void LevelManager::SetCurrentLevel(LevelSystem::LevelData* level) {
    if (!level) {
        Vantlog::LogError("Cannot play no level!!!");
        return;
    }
    pinned = nullptr;
    currentLevel = level;
    if (!level->Tutorial() && level->Chapter())
        if (LevelSystem::LevelData* tutorial = level->Chapter()->NextTut()) currentLevel = tutorial;
    // Taken from the level asked for, not from the tutorial that may now be current.
    SetLevelIndex(ResumeIndex(*level));
    GameData::Save();
}

std::int32_t LevelManager::ResumeIndex(const LevelSystem::LevelData& level) const {
    // A tutorial's own Index is negative. Its chapter's first ordinary level
    // is where its chain leads, and asking for that level again replays any
    // unwon tutorial, so a relaunch resumes in the same chapter instead of
    // falling back to the very first level.
    if (level.Tutorial() && level.Chapter() && !level.Chapter()->LevelData().empty())
        return ClampedIndex(level.Chapter()->LevelData().front()->Index());
    return ClampedIndex(level.Index());
}

std::int32_t LevelManager::ClampedIndex(std::int32_t value) const {
    // Without this the upper bound would be -1, below the lower one, which std::clamp does not
    // allow.
    if (levels.empty()) return 0;
    return std::clamp(value, 0, static_cast<std::int32_t>(levels.size()) - 1);
}

std::int32_t LevelManager::LevelIndex() const {
    return GameData::Get<std::int32_t>(GameDataKeys::CurrentLevel,
                                       GameDataKeys::CurrentLevelDefault);
}

void LevelManager::SetLevelIndex(std::int32_t value) {
    GameData::Set(std::string(GameDataKeys::CurrentLevel), value);
}

}  // namespace Vantoril::LevelSystem
