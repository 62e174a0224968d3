#pragma once
// The advertising requests the level's screens make, each with fresh level
// ad parameters ("location", "level_id").
#include <functional>

namespace Vantoril::LevelSystem {
class LevelData;
}

namespace Lurkwood::UI {

// Asks for an interstitial under the facade's pacing and shows it when the
// answer is yes; the caller goes on at once (it does not wait for the close).
void ShowInterstitialIfDue(const Vantoril::LevelSystem::LevelData* level);
bool RewardedAvailable(const Vantoril::LevelSystem::LevelData* level);
// onReward runs only when the advertisement grants its reward.
void ShowRewarded(const Vantoril::LevelSystem::LevelData* level, std::function<void()> onReward);

}  // namespace Lurkwood::UI
