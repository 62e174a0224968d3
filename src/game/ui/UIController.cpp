/*
 * Ties the level's start and end to the screens. Initialize finds the joystick and the popup stack
 * among its children and the level among the services, binds the main popup before the stack is
 * initialised, and shows it. From then on the level's end event leads to OnMainEnd, which records
 * the result and swaps the current popup for the win, hint or lose one. Each frame Update runs the
 * controls and decides whether input walks the popups. CleanUp undoes the subscriptions and must
 * run while the level still exists.
 */
#include "game/ui/UIController.hpp"

#include "framework/ads/Ads.hpp"
#include "framework/core/ServiceLocator.hpp"
#include "framework/levels/LevelData.hpp"
#include "game/ui/DevPanel.hpp"
#include "game/ui/HintPopup.hpp"
#include "game/ui/InputJoystick.hpp"
#include "game/ui/LevelTimer.hpp"
#include "game/ui/LosePopup.hpp"
#include "game/ui/MainPopup.hpp"
#include "game/ui/PopupController.hpp"
#include "game/ui/RatePopup.hpp"
#include "game/ui/RateStar.hpp"
#include "game/ui/SettingsPopup.hpp"
#include "game/ui/Star.hpp"
#include "game/ui/StartCounter.hpp"
#include "game/ui/WinPopup.hpp"
#include "game/views/ILevel.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/templates/ComponentRegistry.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/ui/UiBurst.hpp"
#include "platform/ui/UiSystem.hpp"

namespace Lurkwood::UI {

using Vantoril::GameCore::ServiceLocator;
using Vantoril::UI::Popups::ShowAction;

UIController::~UIController() {
    CleanUp();
}

void UIController::Read(Platform::FieldReader& fields) {
    fields.Reference("winParticle", winParticle);
    fields.Reference("unlockParticle", unlockParticle);
}

void UIController::Initialize() {
    // Drops the subscriptions of an earlier call first, so that a second Initialize does not leave
    // OnMainEnd and OnBack bound twice.
    CleanUp();
    joystick = GetComponentInChildren<InputJoystick>(true);
    if (InputJoystick* stick = joystick.Get()) stick->Initialize();
    result = LevelResult::None;
    level = ServiceLocator::TryGet<Views::ILevel>();
    // Without a level the joystick is still set up, but no popup is shown and no event is bound; a
    // null level also tells CleanUp that there is nothing to unbind.
    if (!level) return;
    controls.Initialize(*level);
    popups = GetComponentInChildren<PopupController>(true);
    if (PopupController* stack = popups.Get()) {
        // The controls' popup reads the level when the stack initialises it.
        if (auto* main = stack->GetComponentInChildren<MainPopup>(true))
            main->Bind(*level, controls);
        stack->Initialize();
        stack->Show<MainPopup>(false);
    }
    level->OnGameEndEvent += {this, &UIController::OnMainEnd};
    if (auto* ui = Platform::UiSystem::Current()) ui->OnCancel += {this, &UIController::OnBack};
}

void UIController::CleanUp() {
    if (level) level->OnGameEndEvent -= {this, &UIController::OnMainEnd};
    if (auto* ui = Platform::UiSystem::Current(); ui && level) {
        ui->OnCancel -= {this, &UIController::OnBack};
        ui->navigation = false;
    }
    controls.CleanUp();
    if (PopupController* stack = popups.Get(); stack && level) stack->CleanUp();
    // Marks the unbinding as done: a further call, such as the destructor's, skips the event,
    // cancel and popup steps and repeats only controls.CleanUp.
    level = nullptr;
}

void UIController::Update() {
    controls.Update();
    // Keys and the gamepad work the popups; under the controls they walk the
    // character.
    auto* ui = Platform::UiSystem::Current();
    PopupController* stack = popups.Get();
    if (ui && stack) {
        auto* top = stack->Current();
        // An empty stack gives false, as does MainPopup on top; with WinPopup on top it gives
        // true.
        ui->navigation = top && !dynamic_cast<MainPopup*>(top);
    }
}

void UIController::OnBack() {
    // Cancel goes to the top popup alone; with an empty stack it does nothing.
    if (PopupController* stack = popups.Get())
        if (auto* top = stack->Current()) top->OnBack();
}

void UIController::PlayUnlockParticle(Platform::RectTransform* block) {
    ++unlockParticlesPlayed;
    if (unlockParticle) unlockParticle->PlayAt(block);
}

void UIController::OnMainEnd(bool win) {
    if (win) {
        result = LevelResult::Win;
        if (PopupController* stack = popups.Get())
            stack->Show<WinPopup>(true, ShowAction::DismissCurrent);
        if (winParticle) {
            // Switched off first, so that an object still active from before is activated afresh.
            winParticle->SetActive(false);
            winParticle->SetActive(true);
        }
        return;
    }
    // The index must lie below MinLevel: were that 5, a loss at index 4 with a hint text would
    // show the hint and one at index 5 the lose popup. A tutorial, an empty hint or missing level
    // data also lead to the lose popup.
    auto* data = level ? level->GetLevelData() : nullptr;
    // On the first levels a loss shows the level's hint instead, for free.
    if (data && !data->Tutorial() && data->Index() < Vantoril::AdsSystem::Ads::MinLevel() &&
        !data->Hint().empty()) {
        data->OnLevelHint();
        result = LevelResult::Hint;
        if (PopupController* stack = popups.Get())
            stack->Show<HintPopup>(true, ShowAction::DismissCurrent);
    } else {
        result = LevelResult::Lose;
        if (PopupController* stack = popups.Get())
            stack->Show<LosePopup>(true, ShowAction::DismissCurrent);
    }
}

void RegisterUIControllerComponents() {
    Platform::ComponentRegistry::Register<UIController>("UIController");
    Platform::ComponentRegistry::Register<DevPanel>("DevPanel");
    Platform::ComponentRegistry::Register<PopupController>("PopupController");
    Platform::ComponentRegistry::Register<RateStar>("RateStar");
    Platform::ComponentRegistry::Register<RatePopup>("RatePopup");
    Platform::ComponentRegistry::Register<SettingsPopup>("SettingsPopup");
    Platform::ComponentRegistry::Register<Star>("Star");
    Platform::ComponentRegistry::Register<LevelTimer>("LevelTimer");
    Platform::ComponentRegistry::Register<MainPopup>("MainPopup");
    Platform::ComponentRegistry::Register<WinPopup>("WinPopup");
    Platform::ComponentRegistry::Register<LosePopup>("LosePopup");
    Platform::ComponentRegistry::Register<HintPopup>("HintPopup");
    Platform::ComponentRegistry::Register<StartCounter>("StartCounter");
}

}  // namespace Lurkwood::UI
