#pragma once
// The result of a lost level: retry, and for a rewarded advertisement the
// level's hint picture (while it is not unlocked and the level has one) or a
// skip to the next level. The advertisement buttons turn grey and ignore taps
// when no rewarded advertisement was ready as the popup opened. A retry asks
// for an interstitial unless a rewarded advertisement was watched here or
// the level is a tutorial.
//
// Authored fields: "retryBtn", "hintButton", "skipButton" (Buttons),
// "hintImage" (node), "hintAdsBtnImage", "skipAdsBtnImage" (Images),
// "btnGroup" (the laid-out row of buttons), plus those of BasePopup.
#include "framework/ui/BasePopup.hpp"

namespace Platform {
class Button;
class Image;
}  // namespace Platform
namespace Vantoril::LevelSystem {
class LevelData;
}

namespace Lurkwood::UI {

class LosePopup final : public Vantoril::UI::Popups::BasePopup {
public:
    Platform::Button* retryBtn = nullptr;
    Platform::GameObject* hintImage = nullptr;
    Platform::Button* hintButton = nullptr;
    Platform::Image* hintAdsBtnImage = nullptr;
    Platform::Button* skipButton = nullptr;
    Platform::Image* skipAdsBtnImage = nullptr;
    Platform::GameObject* btnGroup = nullptr;

    void Read(Platform::FieldReader& fields);

    void AfterInstantiate() override;
    void BeforeShow(const std::any& data) override;
    void CleanUp() override;

    void OnRetryClicked();
    void OnHintClicked();
    void OnSkipClicked();

    bool RewardedOffered() const { return isRewardedAvailable; }
    bool WatchedReward() const { return watchedReward; }

private:
    void Subscribe(bool on);
    void GrantHint();
    void GrantSkip();

    bool isRewardedAvailable = false;
    bool watchedReward = false;
    Vantoril::LevelSystem::LevelData* levelData = nullptr;
};

}  // namespace Lurkwood::UI
