#pragma once
// Music, sound and vibration switches drawn as images: alpha 1 is on, 0.3
// off. Each tap flips the stored switch (saved at once); music and sound
// are applied to the sound player as well.
//
// Authored fields: "musicBtn", "soundBtn", "vibrateBtn" (Images on objects
// with a Button), "closeBtn" (optional), plus those of BasePopup.
#include "framework/ui/BasePopup.hpp"

namespace Platform {
class Button;
class Image;
}  // namespace Platform
namespace Vantoril::GameCore {
class SoundManager;
}

namespace Lurkwood::UI {

class SettingsPopup final : public Vantoril::UI::Popups::BasePopup {
public:
    static constexpr float kOffAlpha = 0.3f;

    Platform::Image* musicBtn = nullptr;
    Platform::Image* soundBtn = nullptr;
    Platform::Image* vibrateBtn = nullptr;
    Platform::Button* closeBtn = nullptr;

    void Read(Platform::FieldReader& fields);

    void AfterInstantiate() override;
    void BeforeShow(const std::any& data) override;
    void OnBack() override { Close(); }
    void CleanUp() override;

    void OnMusicClicked();
    void OnSoundClicked();
    void OnVibrateClicked();

    static void ToggleImage(Platform::Image* image, bool on);

private:
    void Bind(Platform::Image* image, void (SettingsPopup::*handler)(), bool subscribe);
    void ApplySound();
    static void Save();

    Vantoril::GameCore::SoundManager* soundManager = nullptr;
};

}  // namespace Lurkwood::UI
