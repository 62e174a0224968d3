#pragma once
// The record of one level: its authored values (read from a record file),
// the links the catalogue sets at launch, and what the storage file says
// about it (best stars under "star_" + SaveId, hint used under "hint_" +
// SaveId).
//
// Numbering: an ordinary level's Index is its place in the catalogue's flat
// list and its LocalIndex its place in its chapter. Tutorial level i of the
// chapter with index c has Index i - 1000 * (c + 1) and LocalIndex -(i + 1),
// so tutorials never collide with ordinary levels in storage keys.
#include <cstdint>
#include <string>

#include "framework/levels/RecordReader.hpp"
#include "framework/types/ParameterDictionary.hpp"

namespace Vantoril::LevelSystem {

class ChapterData;

class LevelData {
public:
    struct Authored {
        std::string id;
        float time = 30;
        float threeStar = 15;
        float twoStar = 10;
        float oneStar = 5;
        bool tutorial = false;
        std::string levelTemplate;  // template name, "levels/Level_1_03"
        std::string hint;           // hint picture, may be empty

        // Throws RecordError for a missing id or template, a time that is not
        // positive, or thresholds that rise from three stars down.
        void Read(Records::RecordReader& fields);
    };

    explicit LevelData(Authored authored);
    LevelData(const LevelData&) = delete;
    LevelData& operator=(const LevelData&) = delete;

    const std::string& Id() const { return authored.id; }
    float Time() const { return authored.time; }
    float ThreeStar() const { return authored.threeStar; }
    float TwoStar() const { return authored.twoStar; }
    float OneStar() const { return authored.oneStar; }
    bool Tutorial() const { return authored.tutorial; }
    const std::string& LevelTemplate() const { return authored.levelTemplate; }
    const std::string& Hint() const { return authored.hint; }

    std::int32_t Index() const { return index; }
    void SetIndex(std::int32_t value) { index = value; }
    std::int32_t LocalIndex() const { return localIndex; }
    void SetLocalIndex(std::int32_t value) { localIndex = value; }
    LevelData* Next() const { return next; }
    void SetNext(LevelData* value) { next = value; }
    LevelData* Previous() const { return previous; }
    void SetPrevious(LevelData* value) { previous = value; }
    std::int32_t TempStar() const { return tempStar; }
    void SetTempStar(std::int32_t value) { tempStar = value; }

    ChapterData* Chapter() const { return chapter; }
    void Initialize(ChapterData& owner) { chapter = &owner; }

    // The catalogue registered in the service registry plays this level next.
    bool IsCurrent() const;
    // Open when its chapter is open and it is the chapter's first ordinary
    // level, when nothing comes before it, or when the level before it was won.
    bool Unlocked() const;
    bool WonOnce() const { return InternalStar() >= 0; }
    std::string SaveId() const;
    std::string AnalyticsId() const;
    std::string DisplayLabel() const;
    bool Hinted() const;
    // Best stars, 0 when never won.
    std::int32_t Star() const;
    bool FullStar() const { return InternalStar() > 2; }

    // Records a result of `star` (0 to 3): keeps the best, adds the
    // improvement over the best to the star total (ordinary levels only) and
    // saves. 0 on a level never won marks it won. Raises the storage's save
    // failure.
    void GainStar(std::int32_t star);
    // Stars for the player time left, from three stars down; the first
    // threshold met (>=) wins.
    std::int32_t CalcStar(float playerRemainTime) const;

    // One report per moment of the level's life, to the analytics facade.
    // OnLevelHint also marks the hint used (once per level, ever) and
    // OnLevelWin scores and records the result; call OnLevelEnded first, so
    // the ended report still says "start" on a first win.
    void OnLevelStart();
    void OnLevelHint();
    void OnLevelSkip();
    void OnLevelRetry(bool endGame);
    void OnLevelEnded(bool win, float levelTime, float playerRemainTime);
    void OnLevelWin(float playerRemainTime);
    void OnLevelLost() {}
    void OnLevelStop() {}

private:
    // "level", "level_id", "type", "skin": the entries every report starts with.
    DataType::ParameterDictionaryPtr LevelBase() const;
    DataType::ParameterDictionaryPtr EndedReport(bool win, float levelTime,
                                                 std::int32_t stars) const;

    // The stored value as it is: -1 never won.
    std::int32_t InternalStar() const;
    std::int32_t ChapterIndex() const;

    Authored authored;
    std::int32_t index = 0;
    std::int32_t localIndex = 0;
    LevelData* next = nullptr;
    LevelData* previous = nullptr;
    ChapterData* chapter = nullptr;
    std::int32_t tempStar = 0;
};

}  // namespace Vantoril::LevelSystem
