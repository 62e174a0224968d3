/*
 * Runs the choices after a lost level. BeforeShow takes the level and the state of the rewarded
 * advertisement once, and the tap handlers work from that snapshot until the next showing. Hint
 * and skip go through ShowRewarded, whose callback leads to GrantHint or GrantSkip; both set
 * watchedReward, which OnRetryClicked reads. Taps are attached in AfterInstantiate and detached in
 * CleanUp.
 */
#include "game/ui/LosePopup.hpp"

#include "framework/core/ServiceLocator.hpp"
#include "framework/levels/LevelData.hpp"
#include "framework/levels/LevelManager.hpp"
#include "framework/ui/BasePopupController.hpp"
#include "game/ui/AdRequests.hpp"
#include "game/ui/HintPopup.hpp"
#include "game/ui/SceneReload.hpp"
#include "game/ui/WinPopup.hpp"
#include "game/views/ILevel.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiLayout.hpp"

namespace Lurkwood::UI {

using Vantoril::GameCore::ServiceLocator;
using Vantoril::UI::Popups::ShowAction;

void LosePopup::Read(Platform::FieldReader& fields) {
    BasePopup::Read(fields);
    fields.Reference("retryBtn", retryBtn);
    fields.Reference("hintImage", hintImage);
    fields.Reference("hintButton", hintButton);
    fields.Reference("hintAdsBtnImage", hintAdsBtnImage);
    fields.Reference("skipButton", skipButton);
    fields.Reference("skipAdsBtnImage", skipAdsBtnImage);
    fields.Reference("btnGroup", btnGroup);
}

void LosePopup::AfterInstantiate() {
    Subscribe(true);
}

void LosePopup::CleanUp() {
    Subscribe(false);
}

// One list of button and handler pairs serves both directions, so whatever was attached is also
// what gets detached. A button the template leaves out is skipped.
void LosePopup::Subscribe(bool on) {
    const auto bind = [this, on](Platform::Button* button, void (LosePopup::*handler)()) {
        if (!button) return;
        if (on)
            button->OnClick += {this, handler};
        else
            button->OnClick -= {this, handler};
    };
    bind(retryBtn, &LosePopup::OnRetryClicked);
    bind(hintButton, &LosePopup::OnHintClicked);
    bind(skipButton, &LosePopup::OnSkipClicked);
}

void LosePopup::BeforeShow(const std::any&) {
    auto* level = ServiceLocator::TryGet<Views::ILevel>();
    levelData = level ? level->GetLevelData() : nullptr;
    watchedReward = false;
    isRewardedAvailable = RewardedAvailable(levelData);
    for (Platform::Image* image : {hintAdsBtnImage, skipAdsBtnImage})
        if (image) image->SetGrayscale(!isRewardedAvailable);
    const bool offerHint = levelData && !levelData->Hinted() && !levelData->Hint().empty();
    if (hintButton) hintButton->gameObject().SetActive(offerHint);
    if (hintImage) hintImage->SetActive(offerHint);
    if (skipButton) skipButton->gameObject().SetActive(true);
    // Switching the hint button on or off changes what the row holds, so the layout is rebuilt
    // after the SetActive calls and not before them.
    if (auto* rect = btnGroup ? btnGroup->GetComponent<Platform::RectTransform>() : nullptr)
        Platform::UiLayout::Rebuild(*rect);
}

void LosePopup::OnRetryClicked() {
    // True goes with a retry after a loss; the reload button of MainPopup passes false.
    if (levelData) levelData->OnLevelRetry(true);
    if (!watchedReward && !(levelData && levelData->Tutorial())) ShowInterstitialIfDue(levelData);
    ReloadGameScene();
}

void LosePopup::OnHintClicked() {
    if (!isRewardedAvailable) return;
    // The popup may be gone by the time the advertisement ends, so the callback holds a Ref and
    // grants nothing when it no longer resolves.
    ShowRewarded(levelData, [self = Platform::Ref<LosePopup>(this)] {
        if (LosePopup* popup = self.Get()) popup->GrantHint();
    });
}

void LosePopup::GrantHint() {
    if (levelData) levelData->OnLevelHint();
    watchedReward = true;
    if (Controller()) Controller()->Show<HintPopup>(true, ShowAction::DismissCurrent);
}

void LosePopup::OnSkipClicked() {
    if (!isRewardedAvailable) return;
    ShowRewarded(levelData, [self = Platform::Ref<LosePopup>(this)] {
        if (LosePopup* popup = self.Get()) popup->GrantSkip();
    });
}

// Records the skip on the current level first, then ends in one of two ways: the level list opens
// when the next level is behind a locked chapter, otherwise the scene reloads.
void LosePopup::GrantSkip() {
    if (levelData) {
        levelData->GainStar(0);
        levelData->OnLevelSkip();
    }
    watchedReward = true;
    if (NextBehindLockedChapter(levelData)) {
        ShowLevelList(*this, true);
        return;
    }
    // ReloadGameScene plays the catalogue's current level, so the next one has to be set before
    // it. With no next level the current one stays and is played again.
    if (levelData && levelData->Next())
        if (auto* catalogue = ServiceLocator::TryGet<Vantoril::LevelSystem::LevelManager>())
            catalogue->SetCurrentLevel(levelData->Next());
    ReloadGameScene();
}

}  // namespace Lurkwood::UI
