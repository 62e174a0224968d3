#pragma once
// The in-level controls as a popup: the level's label, the countdown bar,
// the move prompt, the skin buttons and the Done, hint, pause and reload
// buttons. What shows when comes from the UIController's LevelControls; this
// popup puts it on screen and answers the buttons. When the player phase
// starts OnSkinButtonsHidden is raised and the skin buttons leave: the
// ChangeSkinUI group slides off by itself; a plain "skinButtons" node slides
// off the bottom of the screen and is switched off.
//
// Authored fields: "levelText" (Text), "levelTimer" (LevelTimer),
// "changeSkinUI" (ChangeSkinUI) or "skinButtons" (node), "dragToMove"
// (node), "doneBtn", "hintBtn",
// "pauseBtn", "reloadBtn" (Buttons), plus those of BasePopup.
#include "framework/ui/BasePopup.hpp"
#include "platform/scene/Event.hpp"

namespace Platform {
class Button;
class Text;
}  // namespace Platform
namespace Lurkwood::Views {
class ILevel;
}

namespace Lurkwood::UI {

class ChangeSkinUI;
class LevelControls;
class LevelTimer;

class MainPopup final : public Vantoril::UI::Popups::BasePopup {
public:
    // How far below its place the skin row goes, in canvas units.
    static constexpr float kSkinSlide = 420;
    static constexpr float kSkinSlideSeconds = 0.35f;
    // The popup the pause button opens (the level list), found by name.
    static constexpr const char* kLevelListName = "LevelSelectPopup";

    Platform::Text* levelText = nullptr;
    LevelTimer* levelTimer = nullptr;
    ChangeSkinUI* changeSkinUI = nullptr;
    Platform::GameObject* skinButtons = nullptr;
    Platform::GameObject* dragToMove = nullptr;
    Platform::Button* doneBtn = nullptr;
    Platform::Button* hintBtn = nullptr;
    Platform::Button* pauseBtn = nullptr;
    Platform::Button* reloadBtn = nullptr;

    Platform::Event<> OnSkinButtonsHidden;

    void Read(Platform::FieldReader& fields);

    // Binds the popup to the level and the controls' state (the UIController
    // calls it before the popup controller initialises its popups).
    void Bind(Views::ILevel& level, LevelControls& controls);

    void AfterInstantiate() override;
    void BeforePause() override;
    void BeforeResume() override;
    void CleanUp() override;
    void LateUpdate() override;

    void OnDoneBtnClicked();
    void OnHintBtnClicked();
    void OnPauseButtonClicked();
    void OnReloadButtonClicked();

private:
    void Subscribe(bool on);
    void HideSkinButtons();

    Views::ILevel* level = nullptr;
    LevelControls* controls = nullptr;
    bool skinButtonsHidden = false;
};

}  // namespace Lurkwood::UI
