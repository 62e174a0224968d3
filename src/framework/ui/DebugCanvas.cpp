/*
 * Connects the panel's buttons to their handlers in a development run and destroys its own object
 * otherwise. Awake and OnDestroy both go through Bind, whose flag makes repeated calls harmless.
 * The handlers act on the panel node, the level catalogue and the stored star count.
 */
#include "framework/ui/DebugCanvas.hpp"

#include "framework/core/ServiceLocator.hpp"
#include "framework/data/GameData.hpp"
#include "framework/levels/LevelManager.hpp"
#include "framework/ui/DevelopmentMode.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/ui/Button.hpp"

namespace Vantoril::UI {

void DebugCanvas::Read(Platform::FieldReader& fields) {
    fields.Reference("panel", panel);
    fields.Reference("showBtn", showBtn);
    fields.Reference("unlockAllBtn", unlockAllBtn);
    fields.Reference("addStarBtn", addStarBtn);
}

void DebugCanvas::Awake() {
    if (!DevelopmentMode::Enabled()) {
        // Returns with nothing bound, so the Bind(false) from OnDestroy stops at its first check.
        Platform::DestroyImmediate(&gameObject());
        return;
    }
    Bind(true);
}

void DebugCanvas::OnDestroy() {
    Bind(false);
}

void DebugCanvas::Bind(bool on) {
    if (on == bound) return;
    bound = on;
    const auto hook = [&](Platform::Button* button, void (DebugCanvas::*handler)()) {
        if (!button) return;
        // Removal names the same object and handler as the subscription, so the button fields must
        // not be changed while bound.
        if (on)
            button->OnClick += {this, handler};
        else
            button->OnClick -= {this, handler};
    };
    hook(showBtn, &DebugCanvas::ToggleShown);
    hook(unlockAllBtn, &DebugCanvas::UnlockAll);
    hook(addStarBtn, &DebugCanvas::AddStar);
}

void DebugCanvas::Show() {
    if (panel) panel->SetActive(true);
}

void DebugCanvas::Hide() {
    if (panel) panel->SetActive(false);
}

void DebugCanvas::ToggleShown() {
    // Flips the panel's own state instead of a separate flag, so it stays right after Show or
    // Hide.
    if (panel) panel->SetActive(!panel->ActiveSelf());
}

void DebugCanvas::UnlockAll() {
    auto* catalogue = GameCore::ServiceLocator::TryGet<LevelSystem::LevelManager>();
    // Without a registered level manager there is nothing to unlock.
    if (!catalogue) return;
    for (LevelSystem::ChapterData* chapter : catalogue->ChapterData()) chapter->Unlock(false);
    for (LevelSystem::LevelData* level : catalogue->LevelData()) level->GainStar(0);
}

void DebugCanvas::AddStar() {
    // Adds to the stored count: 4 stars become 7.
    DataStorage::GameData::SetStar(DataStorage::GameData::Star() + kStarsAdded);
}

}  // namespace Vantoril::UI
