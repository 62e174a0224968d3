#pragma once
// One chapter of the catalogue: its identity, icon and unlock price, an
// optional short list of tutorial levels played first, and its ordinary
// levels. It owns its level records. Whether it is unlocked is stored under
// "chapter_unlock_" + Index; the first chapter opens itself.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/levels/LevelData.hpp"
#include "framework/levels/RecordReader.hpp"
#include "framework/types/ParameterDictionary.hpp"
#include "platform/scene/Event.hpp"

namespace Vantoril::LevelSystem {

class ChapterData {
public:
    struct Authored {
        std::string id;
        std::string icon;  // picture in the level list
        std::int32_t requiredStar = 0;

        // The chapter's own fields; its level lists are read by the catalogue.
        void Read(Records::RecordReader& fields);
    };
    using Levels = std::vector<std::unique_ptr<LevelSystem::LevelData>>;

    // A chapter with tutorial levels needs an ordinary level for the last
    // tutorial to lead to; without one the tutorials end the chain.
    ChapterData(Authored authored, Levels tutLevels, Levels levelData);
    ChapterData(const ChapterData&) = delete;
    ChapterData& operator=(const ChapterData&) = delete;

    const std::string& Id() const { return authored.id; }
    const std::string& Icon() const { return authored.icon; }
    std::int32_t RequiredStar() const { return authored.requiredStar; }
    const std::vector<LevelSystem::LevelData*>& TutLevels() const { return tutorials; }
    const std::vector<LevelSystem::LevelData*>& LevelData() const { return levels; }

    std::int32_t Index() const { return index; }
    void SetIndex(std::int32_t value) { index = value; }
    ChapterData* Next() const { return next; }
    void SetNext(ChapterData* value) { next = value; }
    ChapterData* Previous() const { return previous; }
    void SetPrevious(ChapterData* value) { previous = value; }

    // The first tutorial, in order, never won; null when all are won.
    LevelSystem::LevelData* NextTut() const;
    // Ordinary levels won at least once.
    std::int32_t CompletedLevelCount() const;
    // The player has the stars to pay for it.
    bool Unlockable() const;
    bool Unlocked() const;
    // Memory only; the next save writes it.
    void SetUnlocked(bool value);

    // Numbers and links the tutorials, gives every level its chapter and
    // opens the first chapter. Runs after the catalogue has set Index.
    void Initialize();
    // Opens the chapter, saves, raises OnUnlocked and reports the unlock.
    // Takes no stars: a purchase pays before calling Unlock(false).
    void Unlock(bool ads);

    Platform::Event<> OnUnlocked;

private:
    DataType::ParameterDictionaryPtr UnlockParameters(bool ads) const;

    Authored authored;
    Levels ownedTutorials;
    Levels ownedLevels;
    std::vector<LevelSystem::LevelData*> tutorials;
    std::vector<LevelSystem::LevelData*> levels;
    std::int32_t index = 0;
    ChapterData* next = nullptr;
    ChapterData* previous = nullptr;
};

}  // namespace Vantoril::LevelSystem
