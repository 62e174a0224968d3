/*
 * Keeps two skin buttons in step with the skin list, toggling each by whether its skin differs
 * from the one worn. Initialize subscribes to the manager's change event, sets up the buttons and
 * then applies the current skin through the same handler that later changes use. The manager is a
 * raw pointer paired with a weak life token, and the token is checked before unsubscribing because
 * the manager may already be gone.
 */
#include "game/ui/ChangeSkinUI.hpp"

#include "framework/core/ServiceLocator.hpp"
#include "framework/skins/SkinDataManager.hpp"
#include "game/ui/GameIcons.hpp"
#include "game/ui/SkinUI.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/tween/Tweens.hpp"
#include "platform/ui/RectTransform.hpp"

namespace Lurkwood::UI {

ChangeSkinUI::~ChangeSkinUI() {
    // Only the skin list, which lives beyond the scene: the buttons may be gone.
    if (skinDataManager && !managerAlive.expired())
        skinDataManager->OnSkinChanged -= {this, &ChangeSkinUI::OnSkinChanged};
}

void ChangeSkinUI::Read(Platform::FieldReader& fields) {
    fields.Reference("normalSkin", normalSkin);
    fields.Reference("mirelSkin", mirelSkin);
}

void ChangeSkinUI::Initialize() {
    // Drops any earlier subscription first, so that a repeated Initialize does not leave two.
    CleanUp();
    skinDataManager =
        Vantoril::GameCore::ServiceLocator::Get<Vantoril::SkinSystem::SkinDataManager>();
    if (!skinDataManager) return;
    managerAlive = skinDataManager->Token();
    AddGameIcons();
    skinDataManager->OnSkinChanged += {this, &ChangeSkinUI::OnSkinChanged};
    for (SkinUI* button : {normalSkin, mirelSkin})
        if (button) button->Initialize();
    if (auto* current = skinDataManager->CurrentSkinData()) OnSkinChanged(*current);
}

void ChangeSkinUI::OnSkinChanged(Vantoril::SkinSystem::SkinData& current) {
    // Compares addresses, not contents: both sides must be the same SkinData object. A button
    // without skin data is left as it is.
    for (SkinUI* button : {normalSkin, mirelSkin})
        if (button && button->SkinData()) button->Toggle(button->SkinData() != &current);
}

void ChangeSkinUI::Hide() {
    auto* rect = GetComponent<Platform::RectTransform>();
    if (!rect) return;
    Platform::Tweens::Kill(rect);
    Platform::Tweens::AnchorPosX(*rect, kHiddenX, kSlideSeconds);
}

void ChangeSkinUI::CleanUp() {
    if (auto* rect = GetComponent<Platform::RectTransform>()) Platform::Tweens::Kill(rect);
    if (skinDataManager && !managerAlive.expired())
        skinDataManager->OnSkinChanged -= {this, &ChangeSkinUI::OnSkinChanged};
    skinDataManager = nullptr;
    for (SkinUI* button : {normalSkin, mirelSkin})
        if (button) button->CleanUp();
}

}  // namespace Lurkwood::UI
