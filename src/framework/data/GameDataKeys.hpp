#pragma once
// Every key of the game's storage file with the value it reads as while it
// is absent. Keys are case-sensitive. Per-item keys are a prefix and an id.
#include <cstdint>
#include <string>
#include <string_view>

namespace Vantoril::DataStorage {

struct GameDataKeys {
    // Global settings and counters, read through GameData's properties.
    static constexpr std::string_view Star = "star";                             // int32, 0
    static constexpr std::string_view LevelWinCount = "win_count";               // int32, 0
    static constexpr std::string_view RewardedCount = "REWARDED_COUNT";          // int32, 0
    static constexpr std::string_view InterstitialCount = "INTERSTITIAL_COUNT";  // int32, 0
    static constexpr std::string_view LastLoginTime = "LAST_LOGIN_TIME";         // int64 ticks, 0
    static constexpr std::string_view LastActiveTime = "LAST_ACTIVE_TIME";       // int64 ticks, 0
    static constexpr std::string_view Music = "MUSIC";                           // bool, true
    static constexpr std::string_view Sound = "SOUND";                           // bool, true
    static constexpr std::string_view Vibration = "VIBRATION";                   // bool, true

    // Progression.
    static constexpr std::string_view CurrentLevel = "level";  // int32, 0: index in the flat list
    static constexpr std::int32_t CurrentLevelDefault = 0;
    static constexpr std::string_view LevelStarPrefix = "star_";  // + SaveId: int32 best stars
    static constexpr std::int32_t LevelStarDefault = -1;          // never won
    static constexpr std::string_view LevelHintPrefix = "hint_";  // + SaveId: bool hint used
    static constexpr bool LevelHintDefault = false;
    static constexpr std::string_view ChapterUnlockFormat = "chapter_unlock_{0}";  // bool
    static constexpr bool ChapterUnlockDefault = false;

    // Skins. The defaults come from the authored skin list.
    static constexpr std::string_view CurrentSkin = "cur_skin";           // string
    static constexpr std::string_view SkinUnlockPrefix = "skin_unlock_";  // + skin id: bool

    // Reward tracks.
    static constexpr std::string_view LevelRewardIndex = "LEVEL_REWARD_INDEX";        // int32, 0
    static constexpr std::string_view LevelRewardProgress = "LEVEL_REWARD_PROGRESS";  // float, 0
    static constexpr std::string_view DailyCount = "DAILY_COUNT";                     // int32, 0
    static constexpr std::string_view NextCollectTime = "NEXT_COLLECT_TIME";  // int64 ticks, 0
    // A quest's progress is a quest record under the quest's own id.

    static std::string LevelStar(std::string_view saveId) {
        return std::string(LevelStarPrefix) + std::string(saveId);
    }
    static std::string LevelHint(std::string_view saveId) {
        return std::string(LevelHintPrefix) + std::string(saveId);
    }
    static std::string ChapterUnlock(std::int32_t chapterIndex) {
        return "chapter_unlock_" + std::to_string(chapterIndex);
    }
    static std::string SkinUnlock(std::string_view skinId) {
        return std::string(SkinUnlockPrefix) + std::string(skinId);
    }
};

}  // namespace Vantoril::DataStorage
