/*
 * Mirrors the state of LevelControls onto the in-level nodes once a frame and passes taps on to
 * the controls, the popup controller or the scene reload. Bind has to run before AfterInstantiate,
 * which reads the level for the label and the timer. CleanUp drops both pointers, after which
 * LateUpdate does nothing. The skin buttons leave once per instantiation, guarded by
 * skinButtonsHidden.
 */
#include "game/ui/MainPopup.hpp"

#include "framework/core/Timer.hpp"
#include "framework/levels/LevelData.hpp"
#include "framework/ui/BasePopupController.hpp"
#include "game/ui/AdRequests.hpp"
#include "game/ui/ChangeSkinUI.hpp"
#include "game/ui/HintPopup.hpp"
#include "game/ui/LevelControls.hpp"
#include "game/ui/LevelTimer.hpp"
#include "game/ui/SceneReload.hpp"
#include "game/views/ILevel.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/tween/Tweens.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"

namespace Lurkwood::UI {

using Vantoril::UI::Popups::ShowAction;

namespace {

// Acts only when the wanted state differs from the node's own, so the calls made each frame don't
// switch nodes that are already right.
void SetShown(Platform::Component* c, bool on) {
    if (c && c->gameObject().ActiveSelf() != on) c->gameObject().SetActive(on);
}

}  // namespace

void MainPopup::Read(Platform::FieldReader& fields) {
    BasePopup::Read(fields);
    fields.Reference("levelText", levelText);
    fields.Reference("levelTimer", levelTimer);
    fields.Reference("changeSkinUI", changeSkinUI);
    fields.Reference("skinButtons", skinButtons);
    fields.Reference("dragToMove", dragToMove);
    fields.Reference("doneBtn", doneBtn);
    fields.Reference("hintBtn", hintBtn);
    fields.Reference("pauseBtn", pauseBtn);
    fields.Reference("reloadBtn", reloadBtn);
}

void MainPopup::Bind(Views::ILevel& current, LevelControls& state) {
    level = &current;
    controls = &state;
}

void MainPopup::AfterInstantiate() {
    const auto* data = level ? level->GetLevelData() : nullptr;
    if (levelText && data) levelText->SetText(data->DisplayLabel());
    if (levelTimer && level) levelTimer->Initialize(*level);
    if (changeSkinUI) changeSkinUI->Initialize();
    // Reset before the LateUpdate below, because that call may already send the skin buttons off
    // when the move prompt is not shown.
    skinButtonsHidden = false;
    Subscribe(true);
    // Brings the buttons in line with the controls at once instead of leaving the authored state
    // on screen until the next frame.
    LateUpdate();
}

void MainPopup::Subscribe(bool on) {
    const auto bind = [this, on](Platform::Button* button, void (MainPopup::*handler)()) {
        if (!button) return;
        if (on)
            button->OnClick += {this, handler};
        else
            button->OnClick -= {this, handler};
    };
    bind(doneBtn, &MainPopup::OnDoneBtnClicked);
    bind(hintBtn, &MainPopup::OnHintBtnClicked);
    bind(pauseBtn, &MainPopup::OnPauseButtonClicked);
    bind(reloadBtn, &MainPopup::OnReloadButtonClicked);
}

// Detaches the taps and cleans up the timer and the skin group before the level and controls
// pointers are cleared.
void MainPopup::CleanUp() {
    Subscribe(false);
    if (levelTimer) levelTimer->CleanUp();
    if (changeSkinUI) changeSkinUI->CleanUp();
    level = nullptr;
    controls = nullptr;
}

// The controls' state decides; the nodes follow it once a frame.
void MainPopup::LateUpdate() {
    if (!controls) return;
    SetShown(doneBtn, controls->DoneShown());
    SetShown(hintBtn, controls->HintShown());
    SetShown(pauseBtn, controls->PauseShown());
    SetShown(reloadBtn, controls->ReloadShown());
    if (dragToMove && dragToMove->ActiveSelf() != controls->DragToMoveShown())
        dragToMove->SetActive(controls->DragToMoveShown());
    // The end of the move prompt is the sign for the skin buttons to leave. The condition stays
    // true on later frames, so the flag is what keeps the slide from starting again.
    if (!controls->DragToMoveShown() && !skinButtonsHidden) HideSkinButtons();
}

void MainPopup::HideSkinButtons() {
    // Set before the event is raised, so that a LateUpdate reached from a subscriber doesn't come
    // through here a second time.
    skinButtonsHidden = true;
    OnSkinButtonsHidden.Raise();
    // The group slides itself away and stays active, out of sight.
    if (changeSkinUI) changeSkinUI->SlideOff();
    if (!skinButtons) return;
    auto* rect = skinButtons->GetComponent<Platform::RectTransform>();
    // A node without a RectTransform has no position to slide, so it is switched off at once.
    if (!rect) {
        skinButtons->SetActive(false);
        return;
    }
    // The goal is relative to where the row is now: from y = 100 it goes to 100 - 420 = -320. The
    // node is switched off only when the slide is done, or it would vanish before moving.
    Platform::GameObject* node = skinButtons;
    Platform::Tweens::AnchorPosY(*rect, rect->AnchoredPosition().y - kSkinSlide, kSkinSlideSeconds)
        ->SetEase(Platform::Ease::OutQuint)
        .OnComplete([node] { node->SetActive(false); });
}

// The hint and the level list both open with PauseCurrent, and the player's countdown must not run
// on behind them. BeforeResume is the counterpart.
void MainPopup::BeforePause() {
    if (auto* timer = level ? level->PlayerTimer() : nullptr) timer->Pause();
}

void MainPopup::BeforeResume() {
    if (auto* timer = level ? level->PlayerTimer() : nullptr) timer->Resume();
}

void MainPopup::OnDoneBtnClicked() {
    // Nothing is shown or hidden here; the next LateUpdate picks up whatever the controls change
    // in answer to the tap.
    if (controls) controls->OnDoneBtnClicked();
}

void MainPopup::OnHintBtnClicked() {
    if (Controller()) Controller()->Show<HintPopup>(true, ShowAction::PauseCurrent);
}

void MainPopup::OnPauseButtonClicked() {
    if (!Controller()) return;
    // The list is searched for by object name among the controller's popups. If none carries the
    // name, the tap has no effect.
    for (auto* popup : Controller()->AllPopups())
        if (popup->gameObject().Name() == kLevelListName) {
            Controller()->Show(*popup, true, ShowAction::PauseCurrent, false);
            return;
        }
}

void MainPopup::OnReloadButtonClicked() {
    auto* data = level ? level->GetLevelData() : nullptr;
    if (data) {
        // False marks a restart chosen during play, where LosePopup passes true. It is recorded
        // before the reload is asked for.
        data->OnLevelRetry(false);
        if (!data->Tutorial()) ShowInterstitialIfDue(data);
    }
    ReloadGameScene();
}

}  // namespace Lurkwood::UI
