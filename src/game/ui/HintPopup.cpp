/*
 * Picks the hint picture just before the popup shows, and on "got it" or back either reloads the
 * scene or closes the popup. BeforeShow looks up the level, the template library and the interface
 * afresh each time; if one is absent, the placeholder stands in. AfterInstantiate hooks the button
 * and CleanUp unhooks it.
 */
#include "game/ui/HintPopup.hpp"

#include "framework/core/ServiceLocator.hpp"
#include "framework/levels/LevelData.hpp"
#include "game/ui/SceneReload.hpp"
#include "game/views/GameState.hpp"
#include "game/views/ILevel.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/templates/TemplateLibrary.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/UiSystem.hpp"

namespace Lurkwood::UI {

using Vantoril::GameCore::ServiceLocator;

void HintPopup::Read(Platform::FieldReader& fields) {
    BasePopup::Read(fields);
    fields.Reference("image", image);
    fields.Reference("placeholder", placeholder);
    fields.Reference("gotItBtn", gotItBtn);
}

void HintPopup::AfterInstantiate() {
    if (gotItBtn) gotItBtn->OnClick += {this, &HintPopup::OnGotIt};
}

void HintPopup::CleanUp() {
    if (gotItBtn) gotItBtn->OnClick -= {this, &HintPopup::OnGotIt};
}

void HintPopup::BeforeShow(const std::any&) {
    // Cleared first, so an earlier showing's success cannot carry over to a level without a
    // picture.
    pictureShown = false;
    auto* level = ServiceLocator::TryGet<Views::ILevel>();
    const auto* data = level ? level->GetLevelData() : nullptr;
    auto* library = ServiceLocator::TryGet<Platform::TemplateLibrary>();
    auto* ui = Platform::UiSystem::Current();
    if (image && data && !data->Hint().empty() && library && ui) {
        // The picture's name is the level's hint; the file sits beside the templates.
        const auto file = library->Root() / (data->Hint() + ".png");
        // The sprite is set only once the file has loaded under the same name; a failed load
        // leaves the placeholder.
        if (ui->Resources().Sprites().LoadPicture(data->Hint(), file)) {
            image->SetSprite(data->Hint());
            pictureShown = true;
        }
    }
    if (image) image->gameObject().SetActive(pictureShown);
    if (placeholder) placeholder->SetActive(!pictureShown);
}

void HintPopup::OnGotIt() {
    auto* level = ServiceLocator::TryGet<Views::ILevel>();
    // With no level registered the popup just closes.
    if (level && level->State() == Views::GameState::Ended)
        ReloadGameScene();
    else
        Close();
}

}  // namespace Lurkwood::UI
