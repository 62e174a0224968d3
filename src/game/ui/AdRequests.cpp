/*
 * Forwards the level screens' advertising requests to the shared ads facade, building the
 * parameters anew from the level for each call.
 */
#include "game/ui/AdRequests.hpp"

#include "framework/ads/Ads.hpp"
#include "framework/levels/LevelAdParameters.hpp"
#include "framework/levels/LevelData.hpp"

namespace Lurkwood::UI {

using Vantoril::AdsSystem::Ads;
using Vantoril::LevelSystem::LevelAdParameters;

void ShowInterstitialIfDue(const Vantoril::LevelSystem::LevelData* level) {
    // The index below is read from the level, so without one nothing is requested; the rewarded
    // calls pass a null level on.
    if (!level) return;
    if (Ads::IsInterstitialAvailable(level->Index(), LevelAdParameters(level)))
        Ads::ShowInterstitial(LevelAdParameters(level));
}

bool RewardedAvailable(const Vantoril::LevelSystem::LevelData* level) {
    return Ads::IsRewardedAvailable(LevelAdParameters(level));
}

void ShowRewarded(const Vantoril::LevelSystem::LevelData* level, std::function<void()> onReward) {
    Ads::ShowRewarded(LevelAdParameters(level), std::move(onReward));
}

}  // namespace Lurkwood::UI
