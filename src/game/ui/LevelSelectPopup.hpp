#pragma once
// The pause screen and level list in one: a scroll view with one block per
// chapter and a last block announcing chapters to come, the music, sound
// and vibration switches, and a back button. It is shown over the in-level
// controls or a result popup with PauseCurrent; `data` is a bool, true when
// it opens because the next level lies in a chapter still locked (then there
// is no back button and it scrolls to that chapter), false from the pause
// button (it scrolls to the level being played).
//
// Escape (B on a gamepad) goes back like the back button, when there is one
// and nothing is being guided.
//
// The first time the stars suffice for the second chapter, the list scrolls
// there, stops scrolling and frames that chapter's unlock button with the
// tutorial blocker until the chapter is open.
//
// Authored fields: "chapterUITemplate" (template name of a chapter block),
// "container" (the scroll content), "scrollRect", "musicBtn", "soundBtn",
// "vibrateBtn" (Images on objects with a Button), "musicText", "soundText",
// "vibrateText" (Texts), "backBtn" (node with a Button), "blocker"
// (TutorialBlocker), plus those of BasePopup.
#include <string>
#include <vector>

#include "framework/ui/BasePopup.hpp"
#include "platform/math/Math.hpp"

namespace Platform {
class Button;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Text;
class UiSystem;
}  // namespace Platform
namespace Vantoril::GameCore {
class SoundManager;
}
namespace Vantoril::LevelSystem {
class ChapterData;
class LevelData;
class LevelManager;
}  // namespace Vantoril::LevelSystem
namespace Vantoril::UI::Layouts {
class TutorialBlocker;
}

namespace Lurkwood::UI {

class ChapterUI;

class LevelSelectPopup final : public Vantoril::UI::Popups::BasePopup {
public:
    static constexpr float kOffAlpha = 0.3f;
    // The share of the screen's height the list shows at once.
    static constexpr float kVisibleShare = 0.76f;

    std::string chapterUITemplate;
    Platform::RectTransform* container = nullptr;
    Platform::ScrollRect* scrollRect = nullptr;
    Platform::Image* musicBtn = nullptr;
    Platform::Text* musicText = nullptr;
    Platform::Image* soundBtn = nullptr;
    Platform::Text* soundText = nullptr;
    Platform::Image* vibrateBtn = nullptr;
    Platform::Text* vibrateText = nullptr;
    Platform::GameObject* backBtn = nullptr;
    Vantoril::UI::Layouts::TutorialBlocker* blocker = nullptr;

    ~LevelSelectPopup() override;
    void Read(Platform::FieldReader& fields);

    void AfterInstantiate() override;
    void BeforeShow(const std::any& data) override;
    void AfterShown() override;
    void AfterResumed() override;
    void BeforeDismiss() override;
    void BeforePause() override;
    void CleanUp() override;

    // Scrolls so that a world position (screen pixels) sits mid-list.
    void SnapTo(const Platform::Vector3& position);
    void Rebuild();
    void TurnOffLevelHand();
    void ShowUnlockTutorial();

    void OnMusicClicked();
    void OnSoundClicked();
    void OnVibrateClicked();

    const std::vector<ChapterUI*>& ChapterUIs() const { return chapterUIs; }
    ChapterUI* ComingSoon() const { return comingSoon; }
    bool IsEndChapterAndHasNext() const { return isEndChapterAndHasNext; }
    bool TutorialShown() const { return tutorialChapter != nullptr; }

private:
    void BindSwitches(bool on);
    // Escape or B on the focused interface: back, when there is a way back.
    void ListenForBack(bool on);
    void OnBack() override;
    void SnapToCurrentLevel();
    void SnapToNextChapter();
    void OnTutorialChapterUnlocked();
    void DropTutorial();
    // Canvas units of the list's own canvas per screen pixel.
    float UnitsPerPixel() const;
    static void ToggleSwitch(Platform::Image* image, Platform::Text* text, bool on);
    static void Save();

    Vantoril::LevelSystem::LevelManager* levelManager = nullptr;
    Vantoril::GameCore::SoundManager* soundManager = nullptr;
    std::vector<ChapterUI*> chapterUIs;
    ChapterUI* comingSoon = nullptr;
    Vantoril::LevelSystem::LevelData* levelData = nullptr;
    bool isEndChapterAndHasNext = false;
    Vantoril::LevelSystem::ChapterData* tutorialChapter = nullptr;
    bool switchesBound = false;
    Platform::UiSystem* backSource = nullptr;
};

}  // namespace Lurkwood::UI
