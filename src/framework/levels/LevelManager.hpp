#pragma once
// The catalogue: the chapters in play order and the flat list of every
// ordinary level across them. Initialize numbers and links everything, opens
// the first chapter and picks the level to play from the stored "level"
// index. It owns its chapters; launch registers it in the service registry.
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/levels/ChapterData.hpp"
#include "framework/levels/LevelData.hpp"

namespace Vantoril::LevelSystem {

class LevelManager {
public:
    explicit LevelManager(std::vector<std::unique_ptr<LevelSystem::ChapterData>> chapters);
    LevelManager(const LevelManager&) = delete;
    LevelManager& operator=(const LevelManager&) = delete;

    const std::vector<LevelSystem::ChapterData*>& ChapterData() const { return chapters; }
    // Ordinary levels only: chapter 0's, then chapter 1's, ...
    const std::vector<LevelSystem::LevelData*>& LevelData() const { return levels; }
    LevelSystem::LevelData* CurrentLevel() const { return currentLevel; }
    std::int32_t CompletedLevelCount() const;

    void Initialize();
    // From the next Initialize on, `level` is the current level whatever the
    // stored index says (the stored index is kept as Initialize leaves it):
    // for runs of one level. It may be a record outside the catalogue. A later
    // SetCurrentLevel ends it.
    void PinCurrentLevel(LevelSystem::LevelData* level) { pinned = level; }
    // Plays `level` next, or the first unwon tutorial of its chapter if it is
    // an ordinary level of a chapter whose tutorials are not all won. Stores
    // where the player is and saves.
    void SetCurrentLevel(LevelSystem::LevelData* level);

private:
    std::int32_t LevelIndex() const;
    void SetLevelIndex(std::int32_t value);
    std::int32_t ClampedIndex(std::int32_t value) const;
    // Where a relaunch should pick up for this level, as a flat-list index.
    std::int32_t ResumeIndex(const LevelSystem::LevelData& level) const;

    std::vector<std::unique_ptr<LevelSystem::ChapterData>> ownedChapters;
    std::vector<LevelSystem::ChapterData*> chapters;
    std::vector<LevelSystem::LevelData*> levels;
    LevelSystem::LevelData* currentLevel = nullptr;
    LevelSystem::LevelData* pinned = nullptr;
};

}  // namespace Vantoril::LevelSystem
