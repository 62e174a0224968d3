/*
 * Builds one block of the level list and keeps its look in step with the chapter's lock state and
 * the star total. Initialize fills it from a chapter; InitializeComingSoon leaves `data` null,
 * which turns the refresh and click paths into no-ops. Refresh has to follow Initialize, since it
 * alone asks whether a rewarded ad is ready and sizes the block by the chapter's lock state. Star
 * changes then come in through ApplyStars, and the opening of the chapter before through
 * ShowUnlockGroup. Both ways of buying end in Unlock, which refreshes the block and has the popup
 * rebuild.
 */
#include "game/ui/ChapterUI.hpp"

#include <algorithm>

#include "framework/ads/Ads.hpp"
#include "framework/core/EventDispatcher.hpp"
#include "framework/core/ServiceLocator.hpp"
#include "framework/data/GameData.hpp"
#include "framework/debug/Vantlog.hpp"
#include "framework/levels/ChapterData.hpp"
#include "framework/levels/LevelAdParameters.hpp"
#include "framework/ui/RippleButton.hpp"
#include "game/ui/LevelSelectPopup.hpp"
#include "game/ui/LevelUI.hpp"
#include "game/ui/UIController.hpp"
#include "game/views/ILevel.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/templates/Instantiate.hpp"
#include "platform/templates/TemplateLibrary.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiSystem.hpp"

namespace Lurkwood::UI {

using Vantoril::DataStorage::GameData;
using Vantoril::GameCore::ServiceLocator;
using Vantoril::Observer::EventDispatcher;
using Vantoril::Observer::EventType;

namespace {

void SetActive(Platform::GameObject* node, bool on) {
    if (node) node->SetActive(on);
}

void SetAlpha(Platform::Image* image, float alpha) {
    if (image) image->SetAlpha(alpha);
}

void Grey(const std::vector<Platform::Image*>& images, bool grey) {
    for (Platform::Image* image : images)
        if (image) image->SetGrayscale(grey);
}

}  // namespace

ChapterUI::~ChapterUI() {
    // Only what lives beyond the scene: the children may already be gone.
    if (data && data->Previous())
        data->Previous()->OnUnlocked -= {this, &ChapterUI::OnPreviousUnlocked};
    Subscribe(false);
}

void ChapterUI::Read(Platform::FieldReader& fields) {
    fields.Reference("bg", bg);
    fields.Field("levelUITemplate", levelUITemplate);
    fields.Reference("title", title);
    fields.Reference("icon", icon);
    fields.Reference("container", container);
    fields.Reference("locked", locked);
    fields.Reference("comingSoon", comingSoon);
    fields.Reference("cost", cost);
    fields.Reference("unlockGroup", unlockGroup);
    fields.Reference("unlockButton", unlockButton);
    fields.Reference("unlockBtnImages", unlockBtnImages);
    fields.Reference("adsUnlockButton", adsUnlockButton);
    fields.Reference("unlockAdsBtnImages", unlockAdsBtnImages);
    fields.Reference("hand", hand);
    fields.Field("columns", columns);
    fields.Field("spacing", spacing);
    fields.Field("gridTop", gridTop);
    fields.Field("gridBottom", gridBottom);
    fields.Field("minGridHeight", minGridHeight);
    // ArrangeLevels divides by `columns`, so zero has to be reported here, before any button is
    // placed.
    if (columns < 1) fields.Fail("columns", "must be at least 1");
}

// Index 4 in three columns lands in row 1, column 1. With cells of 100 by 120 and the default
// spacing of 40 by 30, the columns sit at x -140, 0 and 140, and row 1 hangs at y -150; two rows
// come to 2 * 120 + 30 = 270.
void ChapterUI::ArrangeLevels() {
    float gridHeight = 0;
    for (std::size_t i = 0; i < levelUIs.size(); ++i) {
        auto* rect = levelUIs[i]->GetComponent<Platform::RectTransform>();
        // The slot of a button without a rectangle stays empty, since `i` counts on.
        if (!rect) continue;
        const int row = static_cast<int>(i) / columns;
        const int column = static_cast<int>(i) % columns;
        const Platform::Vector2 cell = rect->sizeDelta;
        // Anchor and pivot both sit at the top centre, so x is measured from the middle and the
        // rows go down with negative y.
        rect->SetAnchors({0.5f, 1}, {0.5f, 1});
        rect->pivot = {0.5f, 1};
        rect->SetAnchoredPosition(
            {(static_cast<float>(column) - static_cast<float>(columns - 1) * 0.5f) *
                 (cell.x + spacing.x),
             -static_cast<float>(row) * (cell.y + spacing.y)});
        gridHeight = std::max(
            gridHeight, static_cast<float>(row + 1) * cell.y + static_cast<float>(row) * spacing.y);
    }
    levelsHeight = gridHeight;
    FitHeight(true);
}

// With the default margins, rows of 270 make an open block 150 + 270 + 40 = 460 high and a locked
// one 150 + 260 + 40 = 450.
void ChapterUI::FitHeight(bool open) {
    // A locked block shows no levels and keeps only the room its overlay needs.
    const float inner = open ? std::max(levelsHeight, minGridHeight) : minGridHeight;
    if (auto* rect = GetComponent<Platform::RectTransform>())
        rect->SetSizeDelta({rect->sizeDelta.x, gridTop + inner + gridBottom});
}

// The node to switch on or off for the picture. An icon placed straight under the block gives
// itself and not its parent, or hiding it would hide the whole block.
Platform::GameObject* ChapterUI::IconNode() const {
    if (!icon) return nullptr;
    // A picture drawn on a badge of its own goes with its badge.
    Platform::GameObject* parent = icon->gameObject().Parent();
    return parent && parent != &gameObject() ? parent : &icon->gameObject();
}

std::string ChapterUI::TitleOf(int index) {
    return "章节 " + std::to_string(index + 1) + " ";
}

// Meant to run once per block: level buttons are appended to `levelUIs` without clearing it, so a
// second call would leave two sets. The chapter is kept as a pointer that the destructor still
// reads, so it has to outlive the block.
void ChapterUI::Initialize(Vantoril::LevelSystem::ChapterData& chapter, LevelSelectPopup& popup) {
    data = &chapter;
    levelSelectPopup = &popup;
    SetActive(IconNode(), true);
    SetActive(locked, true);
    SetActive(container ? &container->gameObject() : nullptr, true);
    SetActive(comingSoon, false);
    if (title) title->SetText(TitleOf(chapter.Index()));
    // Input scripts click buttons by name: "Unlock 2", "AdsUnlock 3".
    const std::string number = std::to_string(chapter.Index() + 1);
    gameObject().SetName("Chapter " + number);
    if (unlockButton) unlockButton->gameObject().SetName(std::string(kUnlockButton) + " " + number);
    if (adsUnlockButton)
        adsUnlockButton->gameObject().SetName(std::string(kAdsUnlockButton) + " " + number);
    // A chapter picture nobody drew keeps the block's authored one.
    auto* ui = Platform::UiSystem::Current();
    if (icon && !chapter.Icon().empty() && (!ui || ui->Resources().Sprites().Find(chapter.Icon())))
        icon->SetSprite(chapter.Icon());
    if (cost) cost->SetText(std::to_string(chapter.RequiredStar()));

    auto* templates = ServiceLocator::TryGet<Platform::TemplateLibrary>();
    if (!templates || levelUITemplate.empty()) {
        Vantoril::DebugUtils::Vantlog::LogError("No level button template for", chapter.Id());
    } else {
        const auto source = templates->Load(levelUITemplate);
        for (Vantoril::LevelSystem::LevelData* level : chapter.LevelData()) {
            Platform::GameObject* copy = Platform::Instantiate(
                *source, container ? &container->gameObject() : &gameObject());
            copy->SetActive(true);
            auto* button = copy->GetComponent<LevelUI>();
            if (!button) continue;
            button->Initialize(*level);
            levelUIs.push_back(button);
        }
    }
    ArrangeLevels();
    if (chapter.Previous())
        chapter.Previous()->OnUnlocked += {this, &ChapterUI::OnPreviousUnlocked};
    Bind(true);
    // OnEnable subscribes nothing while `data` is null, so a block enabled before this call
    // catches up here; an inactive one waits for its OnEnable.
    Subscribe(IsActiveAndEnabled());
}

void ChapterUI::InitializeComingSoon(int index) {
    // Null `data` keeps Refresh, OnEnable and both click handlers idle from here on.
    data = nullptr;
    SetActive(IconNode(), false);
    SetActive(locked, false);
    SetActive(container ? &container->gameObject() : nullptr, false);
    SetActive(comingSoon, true);
    SetActive(unlockGroup, false);
    SetActive(hand, false);
    if (title) title->SetText(TitleOf(index));
    SetAlpha(bg, kLockedAlpha);
    ArrangeLevels();
    FitHeight(false);
}

void ChapterUI::Bind(bool on) {
    if (on == bound) return;
    bound = on;
    if (unlockButton) {
        if (on)
            unlockButton->OnClick += {this, &ChapterUI::OnUnlockClicked};
        else
            unlockButton->OnClick -= {this, &ChapterUI::OnUnlockClicked};
    }
    if (adsUnlockButton) {
        if (on)
            adsUnlockButton->OnClick += {this, &ChapterUI::OnAdsUnlockClicked};
        else
            adsUnlockButton->OnClick -= {this, &ChapterUI::OnAdsUnlockClicked};
    }
}

// The flag lets Initialize, OnEnable, OnDisable and the destructor call this in whatever order,
// with at most one listener registered by the block.
void ChapterUI::Subscribe(bool on) {
    if (on == subscribed) return;
    subscribed = on;
    const Vantoril::Observer::EventListener listener{this, &ChapterUI::OnStarChanged};
    if (on)
        EventDispatcher::AddListener(EventType::StarChanged, listener);
    else
        EventDispatcher::RemoveListener(EventType::StarChanged, listener);
}

void ChapterUI::OnEnable() {
    Subscribe(data != nullptr);
}

void ChapterUI::OnDisable() {
    Subscribe(false);
}

// Leaves the star listener alone: OnDisable or the destructor takes that one off. `data` stays set
// too, so the destructor repeats the removal from the previous chapter.
void ChapterUI::CleanUp() {
    if (data && data->Previous())
        data->Previous()->OnUnlocked -= {this, &ChapterUI::OnPreviousUnlocked};
    Bind(false);
    for (LevelUI* level : levelUIs) level->CleanUp();
}

void ChapterUI::Refresh() {
    if (!data) return;
    // Asked here and kept: ApplyStars greys by this value, and star changes reuse it until the
    // next Refresh.
    rewardAvailable = Vantoril::AdsSystem::Ads::IsRewardedAvailable(nullptr);
    const bool unlocked = data->Unlocked();
    SetAlpha(bg, unlocked ? 1.0f : kLockedAlpha);
    SetActive(locked, !unlocked);
    SetActive(container ? &container->gameObject() : nullptr, unlocked);
    FitHeight(unlocked);
    ShowUnlockGroup();
    for (LevelUI* level : levelUIs) level->Refresh();
    ApplyStars();
}

void ChapterUI::ShowUnlockGroup() {
    const auto* previous = data ? data->Previous() : nullptr;
    SetActive(unlockGroup, previous && previous->Unlocked());
}

void ChapterUI::OnPreviousUnlocked() {
    ShowUnlockGroup();
}

void ChapterUI::OnStarChanged(EventType, const std::any&) {
    ApplyStars();
}

void ChapterUI::ApplyStars() {
    if (!data) return;
    const int stars = GameData::Star();
    const bool affordable = stars >= data->RequiredStar();
    if (data->Previous()) {
        if (unlockButton) unlockButton->SetInteractable(affordable);
        Grey(unlockBtnImages, !affordable);
        if (adsUnlockButton)
            adsUnlockButton->gameObject().SetActive(data->Index() >= kFirstAdsChapter);
        Grey(unlockAdsBtnImages, !rewardAvailable);
    }
    // Index 1 is the second chapter. While it is affordable and still locked, each pass through
    // here asks the popup for the tutorial again.
    if (data->Index() == 1 && affordable && !data->Unlocked()) {
        SetActive(hand, true);
        if (levelSelectPopup) levelSelectPopup->ShowUnlockTutorial();
    } else {
        SetActive(hand, false);
    }
}

void ChapterUI::TurnOffLevelHand() {
    if (!levelUIs.empty()) levelUIs.front()->ToggleHand(false);
}

void ChapterUI::OnUnlockClicked() {
    // Only a block whose way is open: an open chapter, or one without a
    // chapter before it, is never bought.
    if (!data || data->Unlocked() || !data->Previous() || !data->Previous()->Unlocked()) return;
    if (GameData::Star() < data->RequiredStar()) return;
    // Paid before Unlock, so the Refresh inside it already greys by the lower total: 20 stars at a
    // price of 12 leave 8.
    GameData::SetStar(GameData::Star() - data->RequiredStar());
    Unlock(false);
}

void ChapterUI::OnAdsUnlockClicked() {
    if (!data || !rewardAvailable || data->Unlocked() || data->Index() < kFirstAdsChapter) return;
    auto* level = ServiceLocator::TryGet<Views::ILevel>();
    Platform::Ref<ChapterUI> self(this);
    // Unlocked is asked again in the callback because the chapter may have been bought with stars
    // while the advertisement ran, and Unlock would then run a second time.
    Vantoril::AdsSystem::Ads::ShowRewarded(
        Vantoril::LevelSystem::LevelAdParameters(level ? level->GetLevelData() : nullptr), [self] {
            // The reward may come after the list is gone with its scene.
            if (ChapterUI* block = self.Get(); block && block->data && !block->data->Unlocked())
                block->Unlock(true);
        });
}

// Both callers have checked that `data` is set; nothing here does.
void ChapterUI::Unlock(bool ads) {
    data->Unlock(ads);
    Refresh();
    if (levelSelectPopup) {
        levelSelectPopup->Rebuild();
        // The position is read only now, after Refresh has changed the block's height and the
        // popup has rebuilt, as an earlier one could be out of date.
        levelSelectPopup->SnapTo(transform().Position());
    }
    if (auto* ui = ServiceLocator::TryGet<UIController>())
        ui->PlayUnlockParticle(GetComponent<Platform::RectTransform>());
    // Old hands go out before this block's first level gets one; the other way round, the popup's
    // call could put out the new hand.
    if (levelSelectPopup) levelSelectPopup->TurnOffLevelHand();
    if (!levelUIs.empty() && levelUIs.front()->Data() && levelUIs.front()->Data()->Unlocked())
        levelUIs.front()->ToggleHand(true);
}

}  // namespace Lurkwood::UI
