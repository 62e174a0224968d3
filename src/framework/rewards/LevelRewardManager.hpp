#pragma once
// A bar that fills a quarter per won level; a full bar collects the next
// reward of the list and starts again. Collected count and bar are stored
// ("LEVEL_REWARD_INDEX", "LEVEL_REWARD_PROGRESS"); nothing here saves, the
// caller does. Past the end of the list the last reward repeats.
#include <cstdint>
#include <vector>

#include "framework/rewards/LevelReward.hpp"

namespace Vantoril::LevelRewardSystem {

class LevelRewardManager {
public:
    static constexpr float kProgressPerWin = 0.25f;

    explicit LevelRewardManager(std::vector<LevelReward> rewards);

    const std::vector<LevelReward>& Rewards() const { return rewards; }
    // The bar, clamped into 0..1; the stored value may run past 1.
    float CurrentProgress() const;
    // The bar before the latest addition, for animating it.
    float PreviousProgress() const { return previousProgress; }
    bool CanGetReward() const { return CurrentProgress() >= 1; }
    // Null only for an empty list.
    const LevelReward* CurrentReward() const;

    void WonLevel() { AddProgress(kProgressPerWin); }
    // Collects the current reward when the bar is full; otherwise nothing.
    void GetReward();
    // Empties the bar; collected rewards stay collected.
    void LoseReward();

private:
    std::int32_t CurrentIndex() const;
    void SetCurrentIndex(std::int32_t value);
    void SetCurrentProgress(float value);
    void AddProgress(float ratio);

    std::vector<LevelReward> rewards;
    float previousProgress = 0;
};

}  // namespace Vantoril::LevelRewardSystem
