/*
 * Shows one skin as a button that applies it or, while it is locked, offers it for a rewarded
 * advertisement. Initialize finds the skin record by name, notes the level and whether an
 * advertisement is ready, and then binds the taps and the record's OnUnlocked, through which
 * ToggleButton swaps the two nodes. The record comes from SkinDataManager, not from the button;
 * skinsAlive tells whether it may still be touched when detaching.
 */
#include "game/ui/SkinUI.hpp"

#include "framework/ads/Ads.hpp"
#include "framework/core/ServiceLocator.hpp"
#include "framework/debug/Vantlog.hpp"
#include "framework/levels/LevelAdParameters.hpp"
#include "framework/skins/SkinDataManager.hpp"
#include "game/views/ILevel.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/UiSystem.hpp"

namespace Lurkwood::UI {

using Vantoril::GameCore::ServiceLocator;
using SkinRecord = Vantoril::SkinSystem::SkinData;

SkinUI::~SkinUI() {
    // Only the skin record, which lives beyond the scene while its list does.
    if (bound && skin && !skinsAlive.expired()) skin->OnUnlocked -= {this, &SkinUI::ToggleButton};
}

void SkinUI::Read(Platform::FieldReader& fields) {
    fields.Required("skinData", skinData);
    fields.Reference("changeBtn", changeBtn);
    fields.Reference("unlockBtn", unlockBtn);
    fields.Reference("adsBtnImage", adsBtnImage);
    fields.Reference("icon", icon);
}

void SkinUI::Bind(bool on) {
    // A repeated call in the same direction does nothing, so no handler is attached twice and
    // CleanUp may come before the first Initialize.
    if (on == bound) return;
    bound = on;
    const auto bind = [on, this](Platform::GameObject* node, void (SkinUI::*handler)()) {
        auto* button = node ? node->GetComponent<Platform::Button>() : nullptr;
        if (!button) return;
        if (on)
            button->OnClick += {this, handler};
        else
            button->OnClick -= {this, handler};
    };
    bind(changeBtn, &SkinUI::Change);
    bind(unlockBtn, &SkinUI::Unlock);
    // When attaching, the record has just been looked up. When detaching, its list may be gone, so
    // the token is checked before the record is touched.
    if (skin && (on || !skinsAlive.expired())) {
        if (on)
            skin->OnUnlocked += {this, &SkinUI::ToggleButton};
        else
            skin->OnUnlocked -= {this, &SkinUI::ToggleButton};
    }
}

void SkinUI::Initialize() {
    // Detaches from the earlier record while skin still points to it; after the lookup below, that
    // handler could no longer be removed.
    CleanUp();
    auto* skins = ServiceLocator::TryGet<Vantoril::SkinSystem::SkinDataManager>();
    skin = skins ? skins->Find(skinData) : nullptr;
    if (skins) skinsAlive = skins->Token();
    // An unknown name hides the whole object and leaves it unbound.
    if (!skin) {
        Vantoril::DebugUtils::Vantlog::LogError("No skin named", skinData, "for its button!!!");
        Toggle(false);
        return;
    }
    auto* level = ServiceLocator::TryGet<Views::ILevel>();
    levelData = level ? level->GetLevelData() : nullptr;
    // Asked once and kept, so the grey image and the test in Unlock agree until the next
    // Initialize.
    isRewardedAvailable = Vantoril::AdsSystem::Ads::IsRewardedAvailable(
        Vantoril::LevelSystem::LevelAdParameters(levelData));
    if (adsBtnImage) adsBtnImage->SetGrayscale(!isRewardedAvailable);
    ShowIcon();
    // Sets the first state directly, since OnUnlocked is not yet bound at this point.
    ToggleButton(*skin);
    Bind(true);
}

void SkinUI::ShowIcon() {
    if (!icon) return;
    auto* ui = Platform::UiSystem::Current();
    // The sprite is replaced only when the loaded sprites contain it; otherwise the authored
    // picture stays.
    if (!skin->Icon().empty() && ui && ui->Resources().Sprites().Find(skin->Icon()))
        icon->SetSprite(skin->Icon());
    // The picture is drawn in the colour the skin dresses the player in.
    if (skin->PlayerColors()) icon->SetColor(skin->PlayerColors()->topColor);
}

void SkinUI::CleanUp() {
    Bind(false);
}

// The argument is there to fit the event; the state is read from the bound record.
void SkinUI::ToggleButton(SkinRecord&) {
    if (!skin) return;
    const bool unlocked = skin->Unlocked();
    if (changeBtn) changeBtn->SetActive(unlocked);
    if (unlockBtn) unlockBtn->SetActive(!unlocked);
}

void SkinUI::Toggle(bool on) {
    gameObject().SetActive(on);
}

void SkinUI::Unlock() {
    // The taps are ignored when no advertisement was ready at Initialize, and a skin already
    // unlocked doesn't cost another one.
    if (!skin || !isRewardedAvailable || skin->Unlocked()) return;
    SkinRecord* target = skin;
    Vantoril::AdsSystem::Ads::ShowRewarded(Vantoril::LevelSystem::LevelAdParameters(levelData),
                                           [target] {
                                               // The skin record outlives the button; the reward
                                               // holds whatever the button's fate.
                                               target->Unlock();
                                               // Comes after Unlock, in keeping with Change, which
                                               // applies only an unlocked skin.
                                               target->Apply();
                                           });
}

void SkinUI::Change() {
    // The skin already in use is left alone instead of being applied again.
    if (skin && skin->Unlocked() && !skin->IsCurrent()) skin->Apply();
}

}  // namespace Lurkwood::UI
