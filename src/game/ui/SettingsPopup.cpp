/*
 * Flips the stored music, sound and vibration choices and draws each switch from the stored value.
 * A tap changes GameData, saves it, tells the sound manager when music or sound is concerned, and
 * then redraws the image. BeforeShow looks up the sound manager and redraws the three switches, so
 * changes made elsewhere appear at the next showing.
 */
#include "game/ui/SettingsPopup.hpp"

#include "framework/core/ServiceLocator.hpp"
#include "framework/core/SoundManager.hpp"
#include "framework/data/GameData.hpp"
#include "framework/debug/Vantlog.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"

namespace Lurkwood::UI {

using Vantoril::DataStorage::GameData;

void SettingsPopup::Read(Platform::FieldReader& fields) {
    BasePopup::Read(fields);
    fields.Reference("musicBtn", musicBtn);
    fields.Reference("soundBtn", soundBtn);
    fields.Reference("vibrateBtn", vibrateBtn);
    fields.Reference("closeBtn", closeBtn);
}

// The switches are authored as Images, so the Button is looked up on the same object. An image
// without one still shows its state but takes no taps.
void SettingsPopup::Bind(Platform::Image* image, void (SettingsPopup::*handler)(), bool subscribe) {
    auto* button = image ? image->gameObject().GetComponent<Platform::Button>() : nullptr;
    if (!button) return;
    if (subscribe)
        button->OnClick += {this, handler};
    else
        button->OnClick -= {this, handler};
}

void SettingsPopup::AfterInstantiate() {
    Bind(musicBtn, &SettingsPopup::OnMusicClicked, true);
    Bind(soundBtn, &SettingsPopup::OnSoundClicked, true);
    Bind(vibrateBtn, &SettingsPopup::OnVibrateClicked, true);
    // Close is a member of BasePopup, so the pair is made with a BasePopup pointer. CleanUp has to
    // build the same pair for the removal to match.
    if (closeBtn) closeBtn->OnClick += {static_cast<BasePopup*>(this), &BasePopup::Close};
}

void SettingsPopup::CleanUp() {
    Bind(musicBtn, &SettingsPopup::OnMusicClicked, false);
    Bind(soundBtn, &SettingsPopup::OnSoundClicked, false);
    Bind(vibrateBtn, &SettingsPopup::OnVibrateClicked, false);
    if (closeBtn) closeBtn->OnClick -= {static_cast<BasePopup*>(this), &BasePopup::Close};
}

void SettingsPopup::BeforeShow(const std::any&) {
    soundManager = Vantoril::GameCore::ServiceLocator::TryGet<Vantoril::GameCore::SoundManager>();
    ToggleImage(musicBtn, GameData::Music());
    ToggleImage(soundBtn, GameData::Sound());
    ToggleImage(vibrateBtn, GameData::Vibration());
}

void SettingsPopup::ToggleImage(Platform::Image* image, bool on) {
    if (!image) return;
    // Only alpha is replaced, so the authored tint survives switching off and on.
    Platform::Color c = image->color;
    c.a = on ? 1.0f : kOffAlpha;
    image->color = c;
}

// The call carries no value, so both callers store the new setting in GameData first.
void SettingsPopup::ApplySound() {
    if (soundManager) soundManager->ToggleOnOff();
}

void SettingsPopup::Save() {
    // A switch is a choice the player expects to find again after a crash.
    try {
        // A failed save is logged and goes no further, so the handler still carries on to the
        // sound and the image.
        GameData::Save();
    } catch (const std::exception& e) {
        Vantoril::DebugUtils::Vantlog::LogError("Settings not saved", e.what());
    }
}

void SettingsPopup::OnMusicClicked() {
    GameData::SetMusic(!GameData::Music());
    Save();
    ApplySound();
    ToggleImage(musicBtn, GameData::Music());
}

void SettingsPopup::OnSoundClicked() {
    GameData::SetSound(!GameData::Sound());
    Save();
    ApplySound();
    ToggleImage(soundBtn, GameData::Sound());
}

void SettingsPopup::OnVibrateClicked() {
    GameData::SetVibration(!GameData::Vibration());
    Save();
    ToggleImage(vibrateBtn, GameData::Vibration());
}

}  // namespace Lurkwood::UI
