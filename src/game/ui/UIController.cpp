#include "game/ui/UIController.hpp"

#include "framework/ads/Ads.hpp"
#include "framework/core/ServiceLocator.hpp"
#include "framework/levels/LevelData.hpp"
#include "game/ui/InputJoystick.hpp"
#include "game/ui/PopupController.hpp"
#include "game/ui/RatePopup.hpp"
#include "game/ui/RateStar.hpp"
#include "game/ui/SettingsPopup.hpp"
#include "game/views/ILevel.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/templates/ComponentRegistry.hpp"
#include "platform/templates/FieldReader.hpp"

namespace Lurkwood::UI {

using Vantoril::GameCore::ServiceLocator;

UIController::~UIController() {
    CleanUp();
}

void UIController::Read(Platform::FieldReader& fields) {
    fields.Reference("winParticle", winParticle);
    fields.Reference("unlockParticle", unlockParticle);
}

void UIController::Initialize() {
    CleanUp();
    joystick = GetComponentInChildren<InputJoystick>(true);
    if (InputJoystick* stick = joystick.Get()) stick->Initialize();
    result = LevelResult::None;
    level = ServiceLocator::TryGet<Views::ILevel>();
    if (!level) return;
    controls.Initialize(*level);
    level->OnGameEndEvent += {this, &UIController::OnMainEnd};
}

void UIController::CleanUp() {
    if (level) level->OnGameEndEvent -= {this, &UIController::OnMainEnd};
    controls.CleanUp();
    level = nullptr;
}

void UIController::Update() {
    controls.Update();
}

void UIController::PlayUnlockParticle(const Platform::Vector3& position) {
    ++unlockParticlesPlayed;
    if (!unlockParticle) return;
    unlockParticle->SetActive(false);
    unlockParticle->transform().SetPosition(position);
    unlockParticle->SetActive(true);
}

void UIController::OnMainEnd(bool win) {
    if (win) {
        result = LevelResult::Win;
        if (winParticle) {
            winParticle->SetActive(false);
            winParticle->SetActive(true);
        }
        return;
    }
    auto* data = level ? level->GetLevelData() : nullptr;
    // On the first levels a loss shows the level's hint instead, for free.
    if (data && !data->Tutorial() && data->Index() < Vantoril::AdsSystem::Ads::MinLevel() &&
        !data->Hint().empty()) {
        data->OnLevelHint();
        result = LevelResult::Hint;
    } else {
        result = LevelResult::Lose;
    }
}

void RegisterUIControllerComponents() {
    Platform::ComponentRegistry::Register<UIController>("UIController");
    Platform::ComponentRegistry::Register<PopupController>("PopupController");
    Platform::ComponentRegistry::Register<RateStar>("RateStar");
    Platform::ComponentRegistry::Register<RatePopup>("RatePopup");
    Platform::ComponentRegistry::Register<SettingsPopup>("SettingsPopup");
}

}  // namespace Lurkwood::UI
