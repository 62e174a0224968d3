/*
 * Checks a level's authored values, derives its names from its place in the catalogue and keeps
 * its best result in GameData. The storage keys come from SaveId, so the index, and for a tutorial
 * the chapter, must be set before any stored value is read or written. A stored star count below 0
 * means never won, and both the unlock chain and GainStar depend on telling that apart from a win
 * with 0 stars.
 */
#include "framework/levels/LevelData.hpp"

#include <algorithm>

#include "framework/core/ServiceLocator.hpp"
#include "framework/data/GameData.hpp"
#include "framework/debug/Vantlog.hpp"
#include "framework/levels/ChapterData.hpp"
#include "framework/levels/LevelManager.hpp"
#include "framework/types/SaturatingAdd.hpp"

namespace Vantoril::LevelSystem {

using DataStorage::GameData;
using DataStorage::GameDataKeys;
using DebugUtils::Vantlog;

void LevelData::Authored::Read(Records::RecordReader& fields) {
    fields.Required("id", id);
    fields.Field("time", time);
    fields.Field("threeStar", threeStar);
    fields.Field("twoStar", twoStar);
    fields.Field("oneStar", oneStar);
    fields.Field("tutorial", tutorial);
    fields.Required("levelTemplate", levelTemplate);
    fields.Field("hint", hint);
    if (id.empty()) fields.Fail("id", "must not be empty");
    if (levelTemplate.empty()) fields.Fail("levelTemplate", "must not be empty");
    // Written as a negated comparison so that NaN is refused too.
    if (!(time > 0)) fields.Fail("time", "must be above 0, got " + DebugUtils::LogText(time));
    // Stars are tested from three down and the first met wins, so a higher
    // bar for fewer stars would make the better results unreachable.
    if (twoStar > threeStar) fields.Fail("twoStar", "must not be above threeStar");
    if (oneStar > twoStar) fields.Fail("oneStar", "must not be above twoStar");
}

LevelData::LevelData(Authored authored) : authored(std::move(authored)) {}

bool LevelData::IsCurrent() const {
    const auto* manager = GameCore::ServiceLocator::Get<LevelManager>();
    return manager && manager->CurrentLevel() == this;
}

bool LevelData::Unlocked() const {
    // Opens a chapter's first ordinary level even if the tutorial or level before it was not won.
    // Tutorials have negative local indices and never take this path.
    if (chapter && chapter->Unlocked() && localIndex == 0) return true;
    if (!previous) return true;
    return previous->WonOnce();
}

std::int32_t LevelData::ChapterIndex() const {
    if (chapter) return chapter->Index();
    Vantlog::LogError("Level " + authored.id + " belongs to no chapter!!!");
    return -1;
}

std::string LevelData::SaveId() const {
    // The key is built from positions, not from the authored id, so moving a level in the
    // catalogue changes which stored result it reads. The second tutorial of the first chapter
    // gives "tut_0_-999"; an ordinary level with index 4 gives "4".
    if (authored.tutorial)
        return Vantlog::Format("tut_{0}_{1}",
                               {std::to_string(ChapterIndex()), std::to_string(index)});
    return std::to_string(index);
}

std::string LevelData::AnalyticsId() const {
    // Counts from 1 where SaveId counts from 0: the same tutorial becomes "tut_1_-998" and the
    // ordinary level "5". The two texts are not interchangeable.
    if (authored.tutorial)
        return Vantlog::Format("tut_{0}_{1}",
                               {std::to_string(ChapterIndex() + 1), std::to_string(index + 1)});
    return std::to_string(index + 1);
}

std::string LevelData::DisplayLabel() const {
    if (authored.tutorial) return "关卡教程  ";
    return Vantlog::Format("关卡{0}", {std::to_string(index + 1)});
}

bool LevelData::Hinted() const {
    return GameData::Get<bool>(GameDataKeys::LevelHint(SaveId()), GameDataKeys::LevelHintDefault);
}

std::int32_t LevelData::InternalStar() const {
    return GameData::Get<std::int32_t>(GameDataKeys::LevelStar(SaveId()),
                                       GameDataKeys::LevelStarDefault);
}

std::int32_t LevelData::Star() const {
    // Turns the never-won value into 0 for callers that only want a count.
    return std::max(InternalStar(), 0);
}

void LevelData::GainStar(std::int32_t star) {
    if (star < 0 || star > 3) {
        // A count outside 0..3 would be stored as a best result and paid
        // into the star total; nothing earns that.
        Vantlog::LogErrorFormat("Level {0} cannot gain {1} stars!!!", authored.id, star);
        return;
    }
    const std::int32_t stored = InternalStar();
    const std::int32_t best = std::max(stored, 0);
    // Only the gain over the old best is added: a best of 1 followed by a 3 adds 2, and repeating
    // the 3 adds nothing.
    if (!authored.tutorial && best < star)
        GameData::SetStar(DataType::SaturatingAdd(GameData::Star(), star - best));
    // Compared with the raw value, not with `best`: a first win with 0 stars has -1 < 0 and is
    // stored, which marks the level won although the total stays the same.
    if (stored < star) GameData::Set(GameDataKeys::LevelStar(SaveId()), star);
    GameData::Save();
}

std::int32_t LevelData::CalcStar(float playerRemainTime) const {
    // With the default thresholds of 15, 10 and 5, 12 left gives 2 stars, exactly 5 gives 1 and
    // 4.9 gives 0.
    if (playerRemainTime >= authored.threeStar) return 3;
    if (playerRemainTime >= authored.twoStar) return 2;
    if (playerRemainTime >= authored.oneStar) return 1;
    return 0;
}

}  // namespace Vantoril::LevelSystem
