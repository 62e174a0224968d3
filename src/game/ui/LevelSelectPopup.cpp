/*
 * Builds the chapter list once, brings it up to date on each showing and scrolls it to the place
 * that matters. AfterInstantiate creates the blocks and binds the buttons; BeforeShow refreshes
 * blocks and switches and stores the mode flag; AfterShown lays the list out and picks the unlock
 * guide, the next chapter or the current level, in that order of precedence. The cancel listener
 * is added on showing or resuming and removed on pausing, dismissing or cleaning up. The guide's
 * subscription sits on the chapter record and goes through DropTutorial.
 */
#include "game/ui/LevelSelectPopup.hpp"

#include <algorithm>

#include "framework/core/ServiceLocator.hpp"
#include "framework/core/SoundManager.hpp"
#include "framework/data/GameData.hpp"
#include "framework/debug/Vantlog.hpp"
#include "framework/levels/LevelManager.hpp"
#include "framework/ui/BasePopupController.hpp"
#include "framework/ui/RippleButton.hpp"
#include "framework/ui/TutorialBlocker.hpp"
#include "game/ui/ChapterUI.hpp"
#include "game/ui/GameIcons.hpp"
#include "game/ui/LevelUI.hpp"
#include "game/views/ILevel.hpp"
#include "platform/render/Screen.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/templates/Instantiate.hpp"
#include "platform/templates/TemplateLibrary.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiLayout.hpp"
#include "platform/ui/UiSystem.hpp"

namespace Lurkwood::UI {

using Vantoril::DataStorage::GameData;
using Vantoril::GameCore::ServiceLocator;
using Vantoril::LevelSystem::ChapterData;

LevelSelectPopup::~LevelSelectPopup() {
    // The chapter record outlives the scene.
    DropTutorial();
}

void LevelSelectPopup::Read(Platform::FieldReader& fields) {
    BasePopup::Read(fields);
    fields.Required("chapterUITemplate", chapterUITemplate);
    fields.Reference("container", container);
    fields.Reference("scrollRect", scrollRect);
    fields.Reference("musicBtn", musicBtn);
    fields.Reference("musicText", musicText);
    fields.Reference("soundBtn", soundBtn);
    fields.Reference("soundText", soundText);
    fields.Reference("vibrateBtn", vibrateBtn);
    fields.Reference("vibrateText", vibrateText);
    fields.Reference("backBtn", backBtn);
    fields.Reference("blocker", blocker);
}

namespace {

Platform::Button* ButtonOf(Platform::Component* c) {
    return c ? c->gameObject().GetComponent<Platform::Button>() : nullptr;
}
Platform::Button* ButtonOf(Platform::GameObject* o) {
    return o ? o->GetComponent<Platform::Button>() : nullptr;
}

}  // namespace

// Blocks follow the level manager's chapter order. The extra copy made after the loop goes to
// comingSoon and stays out of chapterUIs, so the refresh and scrolling loops never meet a block
// without a chapter behind it. Without a manager, templates or container no blocks are made, but
// the switches are still bound.
void LevelSelectPopup::AfterInstantiate() {
    AddGameIcons();
    levelManager = ServiceLocator::Get<Vantoril::LevelSystem::LevelManager>();
    auto* templates = ServiceLocator::Get<Platform::TemplateLibrary>();
    if (levelManager && templates && container) {
        const auto source = templates->Load(chapterUITemplate);
        auto make = [&] {
            Platform::GameObject* copy = Platform::Instantiate(*source, &container->gameObject());
            copy->SetActive(true);
            return copy->GetComponent<ChapterUI>();
        };
        for (ChapterData* chapter : levelManager->ChapterData()) {
            ChapterUI* block = make();
            if (!block) continue;
            block->Initialize(*chapter, *this);
            chapterUIs.push_back(block);
        }
        comingSoon = make();
        if (comingSoon)
            comingSoon->InitializeComingSoon(static_cast<int>(levelManager->ChapterData().size()));
    }
    soundManager = ServiceLocator::TryGet<Vantoril::GameCore::SoundManager>();
    BindSwitches(true);
}

// A repeated call with the same value returns at once through switchesBound, so one click cannot
// run its handler twice. Buttons the template leaves out are skipped.
void LevelSelectPopup::BindSwitches(bool on) {
    if (on == switchesBound) return;
    switchesBound = on;
    const auto bind = [on, this](Platform::Button* button, void (LevelSelectPopup::*handler)()) {
        if (!button) return;
        if (on)
            button->OnClick += {this, handler};
        else
            button->OnClick -= {this, handler};
    };
    bind(ButtonOf(musicBtn), &LevelSelectPopup::OnMusicClicked);
    bind(ButtonOf(soundBtn), &LevelSelectPopup::OnSoundClicked);
    bind(ButtonOf(vibrateBtn), &LevelSelectPopup::OnVibrateClicked);
    if (Platform::Button* back = ButtonOf(backBtn)) {
        if (on)
            back->OnClick += {static_cast<BasePopup*>(this), &BasePopup::Close};
        else
            back->OnClick -= {static_cast<BasePopup*>(this), &BasePopup::Close};
    }
}

// Drops the old listener before adding a new one, so calling it twice with true leaves a single
// listener. Removal goes to the remembered backSource, since the current interface may be a
// different one by then. The lambda given there is empty, so the pairing rests on the owner and
// the name "back".
void LevelSelectPopup::ListenForBack(bool on) {
    if (backSource) {
        backSource->OnCancel -= Platform::Listener<>(this, "back", [] {});
        backSource = nullptr;
    }
    if (!on) return;
    backSource = Platform::UiSystem::Current();
    if (!backSource) return;
    // The interface may outlive the scene this list belongs to.
    Platform::Ref<LevelSelectPopup> self(this);
    backSource->OnCancel += Platform::Listener<>(this, "back", [self] {
        if (LevelSelectPopup* popup = self.Get()) popup->OnBack();
    });
}

void LevelSelectPopup::OnBack() {
    // While another popup is the controller's current one, the press is not for this list. Without
    // a controller this check is skipped.
    if (Controller() && Controller()->Current() != this) return;
    if (!backBtn || !backBtn->ActiveInHierarchy() || TutorialShown()) return;
    Close();
}

// BeforePause removed the listener, so a resumed list has to subscribe again.
void LevelSelectPopup::AfterResumed() {
    ListenForBack(true);
}

void LevelSelectPopup::BeforeDismiss() {
    ListenForBack(false);
}

void LevelSelectPopup::BeforePause() {
    ListenForBack(false);
}

// The first three steps do nothing when there is nothing to undo, so this may follow a dismissal
// that has already removed the cancel listener.
void LevelSelectPopup::CleanUp() {
    ListenForBack(false);
    DropTutorial();
    BindSwitches(false);
    for (ChapterUI* block : chapterUIs) block->CleanUp();
    if (comingSoon) comingSoon->CleanUp();
}

void LevelSelectPopup::BeforeShow(const std::any& data) {
    auto* level = ServiceLocator::TryGet<Views::ILevel>();
    levelData = level ? level->GetLevelData() : nullptr;
    for (ChapterUI* block : chapterUIs) block->Refresh();
    ToggleSwitch(musicBtn, musicText, GameData::Music());
    ToggleSwitch(soundBtn, soundText, GameData::Sound());
    ToggleSwitch(vibrateBtn, vibrateText, GameData::Vibration());
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. Empty data
    // counts as false without a log entry; a value of another type is logged and counts as false
    // too.
    const bool* flag = std::any_cast<bool>(&data);
    if (!flag && data.has_value())
        Vantoril::DebugUtils::Vantlog::LogError("The level list takes a bool to show!!!");
    isEndChapterAndHasNext = flag && *flag;
    if (backBtn) backBtn->SetActive(!isEndChapterAndHasNext);
    // The guided step of this showing, if any, comes from AfterShown.
    if (blocker) blocker->Hide();
}

void LevelSelectPopup::AfterShown() {
    ListenForBack(true);
    // Snapping reads the container's size and the blocks' positions, so the layout must be settled
    // first.
    Rebuild();
    if (chapterUIs.size() > 1) {
        const ChapterData* second = chapterUIs[1]->Data();
        // The second chapter can be opened but has not been yet. The return matters: a later snap
        // would scroll the framed unlock button away.
        if (second && second->Unlockable() && !second->Unlocked()) {
            ShowUnlockTutorial();
            return;
        }
    }
    if (isEndChapterAndHasNext)
        SnapToNextChapter();
    else
        SnapToCurrentLevel();
}

// The first active button of the current level wins; if there is none, the scroll position stays
// as it is.
void LevelSelectPopup::SnapToCurrentLevel() {
    for (ChapterUI* block : chapterUIs)
        for (LevelUI* button : block->LevelUIs())
            if (button->gameObject().ActiveInHierarchy() && button->IsCurrent()) {
                SnapTo(button->transform().Position());
                return;
            }
}

// Relies on the level stored by BeforeShow. With no level, no next level or no block for its
// chapter, the list does not move.
void LevelSelectPopup::SnapToNextChapter() {
    const auto* next = levelData ? levelData->Next() : nullptr;
    if (!next) return;
    for (ChapterUI* block : chapterUIs)
        if (block->Data() && block->Data() == next->Chapter()) {
            SnapTo(block->transform().Position());
            return;
        }
}

// The vertical world scale serves as pixels per unit: a scale of 2 gives 0.5 units per pixel. A
// missing view, or a scale of zero or less, gives 1, which avoids a division by zero.
float LevelSelectPopup::UnitsPerPixel() const {
    const auto* view = scrollRect ? scrollRect->GetComponent<Platform::RectTransform>() : nullptr;
    const float pixels = view ? view->WorldScale().y : 1.0f;
    return pixels > 0 ? 1.0f / pixels : 1.0f;
}

// Works out how far the content must shift for the target to sit in the middle of the visible
// part. With 760 units visible, a list 2000 high and a target 1000 below the top, the offset is
// 1000 - 380 = 620 out of a possible 1240, a normalized position of 0.5. A target 200 below the
// top would give -180, which is clamped to 0.
void LevelSelectPopup::SnapTo(const Platform::Vector3& position) {
    if (!container || !scrollRect) return;
    auto* view = scrollRect->GetComponent<Platform::RectTransform>();
    if (!view) return;
    // In the list's own units, so the share means the same on every screen.
    const float visible =
        static_cast<float>(Platform::Screen::Height()) * kVisibleShare * UnitsPerPixel();
    const float height = container->Size().y;
    // Ends any scrolling still under way, so that it does not carry the list off its new position.
    scrollRect->StopMovement();
    Platform::Vector2 anchored = container->AnchoredPosition();
    if (height > visible) {
        // Both points are converted into the view's space and move together with the content, so
        // their difference does not depend on the present scroll position.
        const Platform::Vector3 top = container->transform().Position();
        const float y0 = view->ScreenToLocal({top.x, top.y}).y;
        const float y1 = view->ScreenToLocal({position.x, position.y}).y;
        const float offset =
            std::clamp(y0 - y1 - visible * 0.5f, 0.0f, std::max(0.0f, height - visible));
        anchored.y = offset;
        container->SetAnchoredPosition(anchored);
        // The normalized position runs from 1 at the top to 0 at the bottom, hence the inversion.
        // The branch condition keeps the divisor above zero.
        scrollRect->SetVerticalNormalizedPosition(
            std::clamp(1 - offset / (height - visible), 0.0f, 1.0f));
    } else {
        // The whole list fits, so it rests at the top.
        anchored.y = 0;
        container->SetAnchoredPosition(anchored);
        scrollRect->SetVerticalNormalizedPosition(1);
    }
    Rebuild();
}

void LevelSelectPopup::Rebuild() {
    if (container) Platform::UiLayout::Rebuild(*container);
}

void LevelSelectPopup::TurnOffLevelHand() {
    for (ChapterUI* block : chapterUIs) block->TurnOffLevelHand();
}

void LevelSelectPopup::ShowUnlockTutorial() {
    if (chapterUIs.size() < 2 || !chapterUIs[1]->Data()) return;
    ChapterUI* block = chapterUIs[1];
    // Scrolling by hand stays off until OnTutorialChapterUnlocked turns it on again.
    if (scrollRect) scrollRect->SetVertical(false);
    Rebuild();
    // Snapping comes before the blocker is shown, so that the blocker frames the button where it
    // ends up.
    SnapTo(block->transform().Position());
    if (blocker) {
        auto* target = block->UnlockButton()
                           ? block->UnlockButton()->GetComponent<Platform::RectTransform>()
                           : nullptr;
        blocker->Show(target);
    }
    // Subscribes only once, even if the guide is shown again. A set tutorialChapter is also what
    // makes TutorialShown true and so holds OnBack off.
    if (!tutorialChapter) {
        tutorialChapter = block->Data();
        tutorialChapter->OnUnlocked += {this, &LevelSelectPopup::OnTutorialChapterUnlocked};
    }
}

void LevelSelectPopup::OnTutorialChapterUnlocked() {
    if (scrollRect) scrollRect->SetVertical(true);
    if (blocker) blocker->Hide();
    DropTutorial();
}

// Clearing the pointer makes a second call harmless, which the destructor needs when CleanUp has
// already run.
void LevelSelectPopup::DropTutorial() {
    if (!tutorialChapter) return;
    tutorialChapter->OnUnlocked -= {this, &LevelSelectPopup::OnTutorialChapterUnlocked};
    tutorialChapter = nullptr;
}

void LevelSelectPopup::ToggleSwitch(Platform::Image* image, Platform::Text* text, bool on) {
    const float alpha = on ? 1.0f : kOffAlpha;
    if (image) image->SetAlpha(alpha);
    if (text) {
        text->SetText(on ? "ON" : "OFF");
        text->SetAlpha(alpha);
    }
}

void LevelSelectPopup::Save() {
    // A switch is a choice the player expects to find again after a crash.
    try {
        GameData::Save();
    } catch (const std::exception& e) {
        // A failed save is logged and goes no further, so the switch still takes effect for the
        // running game.
        Vantoril::DebugUtils::Vantlog::LogError("Settings not saved", e.what());
    }
}

// The setting is flipped and saved before the sound manager is told, and the label is read back
// from the setting, so it shows the stored value. The sound switch works the same way.
void LevelSelectPopup::OnMusicClicked() {
    GameData::SetMusic(!GameData::Music());
    Save();
    if (soundManager) soundManager->ToggleOnOff();
    ToggleSwitch(musicBtn, musicText, GameData::Music());
}

void LevelSelectPopup::OnSoundClicked() {
    GameData::SetSound(!GameData::Sound());
    Save();
    if (soundManager) soundManager->ToggleOnOff();
    ToggleSwitch(soundBtn, soundText, GameData::Sound());
}

void LevelSelectPopup::OnVibrateClicked() {
    GameData::SetVibration(!GameData::Vibration());
    Save();
    ToggleSwitch(vibrateBtn, vibrateText, GameData::Vibration());
}

}  // namespace Lurkwood::UI
