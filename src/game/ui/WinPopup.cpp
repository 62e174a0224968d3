/*
 * Runs the win screen from its opening to the choice of the next play. BeforeShow hides the
 * buttons, darkens the stars and decides on the bonus offer; AfterShown then starts IEShow, which
 * scales the background, lights the earned stars through IEShowStar and flies the buttons to the
 * places stored by AfterInstantiate. While a routine runs, `animating` makes the bonus, replay and
 * next handlers ignore taps. A granted reward lights the remaining stars and sets watchedReward,
 * which spares the player the interstitial on leaving.
 */
#include "game/ui/WinPopup.hpp"

#include "framework/analytics/Analytics.hpp"
#include "framework/core/ServiceLocator.hpp"
#include "framework/core/SoundManager.hpp"
#include "framework/data/GameData.hpp"
#include "framework/levels/ChapterData.hpp"
#include "framework/levels/LevelData.hpp"
#include "framework/levels/LevelManager.hpp"
#include "framework/ui/BasePopupController.hpp"
#include "game/ui/AdRequests.hpp"
#include "game/ui/MainPopup.hpp"
#include "game/ui/RatePopup.hpp"
#include "game/ui/SceneReload.hpp"
#include "game/ui/Star.hpp"
#include "game/views/ILevel.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/tween/Tweens.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"

namespace Lurkwood::UI {

using Vantoril::DataStorage::GameData;
using Vantoril::GameCore::ServiceLocator;
using Vantoril::LevelSystem::LevelData;
using Vantoril::UI::Popups::ShowAction;

namespace {

constexpr float kFlySeconds = 0.3f;
constexpr float kFlyFromY = -300;

LevelData* CurrentLevelData() {
    auto* level = ServiceLocator::TryGet<Views::ILevel>();
    return level ? level->GetLevelData() : nullptr;
}

void SetShown(Platform::Component* c, bool on) {
    if (c) c->gameObject().SetActive(on);
}

bool Playing(const std::shared_ptr<Platform::Tween>& t) {
    return t && t->IsPlaying();
}

}  // namespace

// Chapters are compared by pointer. A null level, a last level without Next, a next level in the
// same chapter and one without a chapter all give false.
bool NextBehindLockedChapter(const LevelData* level) {
    if (!level || !level->Next()) return false;
    const auto* chapter = level->Next()->Chapter();
    return chapter && chapter != level->Chapter() && !chapter->Unlocked();
}

void ShowLevelList(Vantoril::UI::Popups::BasePopup& from, bool behindLock) {
    auto* controller = from.Controller();
    if (!controller) return;
    // The first popup whose object bears the list's name is shown; when none does, the call has no
    // effect.
    for (auto* popup : controller->AllPopups())
        if (popup->gameObject().Name() == MainPopup::kLevelListName) {
            controller->Show(*popup, true, ShowAction::PauseCurrent, behindLock);
            return;
        }
}

void WinPopup::Read(Platform::FieldReader& fields) {
    BasePopup::Read(fields);
    fields.Reference("background", background);
    fields.Reference("bonusStarBtn", bonusStarBtn);
    fields.Reference("reloadBtn", reloadBtn);
    fields.Reference("nextBtn", nextBtn);
    fields.Reference("pauseBtn", pauseBtn);
    fields.Reference("starCount", starCount);
    fields.Reference("starBtnImages", starBtnImages);
    fields.Reference("stars", stars);
}

void WinPopup::AfterInstantiate() {
    if (background) backgroundScale = background->transform().LocalScale();
    // Taken before any flight moves the nodes; FlyIn relies on these, since a position read in
    // mid-flight would become a wrong landing place.
    homes.clear();
    for (Platform::Component* node :
         std::initializer_list<Platform::Component*>{bonusStarBtn, reloadBtn, nextBtn, pauseBtn})
        if (auto* rect = node ? node->GetComponent<Platform::RectTransform>() : nullptr)
            homes.push_back({rect, rect->AnchoredPosition()});
    if (auto* rect = starCount ? starCount->GetComponent<Platform::RectTransform>() : nullptr)
        homes.push_back({rect, rect->AnchoredPosition()});
    Subscribe(true);
}

void WinPopup::CleanUp() {
    Subscribe(false);
}

void WinPopup::Subscribe(bool on) {
    // Adding and removing go through the same owner and handler pairs, so a button added to the
    // list below is unbound as well.
    const auto bind = [this, on](Platform::Button* button, void (WinPopup::*handler)()) {
        if (!button) return;
        if (on)
            button->OnClick += {this, handler};
        else
            button->OnClick -= {this, handler};
    };
    bind(bonusStarBtn, &WinPopup::OnBonusStarClicked);
    bind(reloadBtn, &WinPopup::OnReloadClicked);
    bind(nextBtn, &WinPopup::OnNextClicked);
    bind(pauseBtn, &WinPopup::PauseBtnClicked);
}

void WinPopup::BeforeShow(const std::any&) {
    soundManager = ServiceLocator::TryGet<Vantoril::GameCore::SoundManager>();
    levelData = CurrentLevelData();
    const bool tutorial = levelData && levelData->Tutorial();
    if (starCount) starCount->SetActive(false);
    SetShown(pauseBtn, false);
    SetShown(bonusStarBtn, false);
    SetShown(reloadBtn, false);
    SetShown(nextBtn, false);
    for (Star* star : stars) {
        if (!star) continue;
        if (tutorial) star->gameObject().SetActive(false);
        // IEShowStar skips stars that are already lit, so they must start dark or a second showing
        // would light nothing new.
        star->Set(false, false, false);
    }
    watchedReward = false;
    // Read once per showing: with 2 stars earned the offer depends on RewardedAvailable, with 3 it
    // is off without asking.
    isRewardedAvailable = levelData && levelData->TempStar() < 3 && RewardedAvailable(levelData);
    ToggleBonusStarBtn(isRewardedAvailable);
    // Raised before IEShow runs, which compares the new count with kRateOnWin; a stored 3 becomes
    // 4 here and brings the prompt.
    GameData::SetLevelWinCount(GameData::LevelWinCount() + 1);
}

void WinPopup::AfterShown() {
    StartRoutine(IEShow());
}

void WinPopup::ToggleBonusStarBtn(bool rewardAvailable) {
    for (Platform::Image* image : starBtnImages)
        if (image) image->SetGrayscale(!rewardAvailable);
}

std::shared_ptr<Platform::Tween> WinPopup::FlyIn(Platform::Component* node, bool alongY, float from,
                                                 float delay) {
    if (!node) return nullptr;
    node->gameObject().SetActive(true);
    auto* rect = node->GetComponent<Platform::RectTransform>();
    if (!rect) return nullptr;
    // The current position serves only nodes that have no stored home.
    Platform::Vector2 home = rect->AnchoredPosition();
    for (const Entry& e : homes)
        if (e.rect == rect) home = e.home;
    // Puts the other axis back as well, since the tween moves one axis alone. With alongY and from
    // -300, the node starts at y -300 and ends at home.y, its x staying at home.x.
    rect->SetAnchoredPosition(home);
    auto tween = alongY ? Platform::Tweens::AnchorPosY(*rect, home.y, kFlySeconds)
                        : Platform::Tweens::AnchorPosX(*rect, home.x, kFlySeconds);
    tween->From(from);
    tween->SetEase(Platform::Ease::OutBack).SetDelay(delay);
    return tween;
}

// The tweens waited on are members and the waits capture only `this`: a
// routine keeps no tween handles of its own across a suspension.
bool WinPopup::Arriving() const {
    // Null entries, left by FlyIn for a missing node, count as landed.
    for (const auto& t : arriving)
        if (Playing(t)) return true;
    return false;
}

Platform::Routine WinPopup::IEShow() {
    animating = true;
    arriving.clear();
    if (background) {
        auto grow = Platform::Tweens::Scale(background->transform(), backgroundScale, 0.3f);
        grow->From(Platform::Vector3(3, 3, 3));
        arriving.push_back(grow);
    }
    co_await Platform::WaitUntil{[this] { return !Arriving(); }};
    co_await Platform::WaitSeconds{0.1f};
    const bool tutorial = levelData && levelData->Tutorial();
    if (tutorial && soundManager) soundManager->PlayStarSound(3);
    if (!tutorial) co_await IEShowStar(levelData ? levelData->TempStar() : 0);
    arriving.clear();
    if (tutorial) {
        arriving.push_back(FlyIn(nextBtn, true, kFlyFromY, 0));
    } else {
        arriving.push_back(FlyIn(bonusStarBtn, true, kFlyFromY, 0));
        arriving.push_back(FlyIn(nextBtn, true, kFlyFromY, 0.15f));
        arriving.push_back(FlyIn(reloadBtn, true, kFlyFromY, 0.35f));
        // The delays stagger the flights: the last one starts at 0.75 and takes 0.3 seconds, so
        // the wait below ends after about 1.05 seconds.
        arriving.push_back(FlyIn(pauseBtn, false, -100, 0.55f));
        if (starCount)
            if (auto* rect = starCount->GetComponent<Platform::RectTransform>())
                arriving.push_back(FlyIn(rect, false, 300, 0.75f));
    }
    co_await Platform::WaitUntil{[this] { return !Arriving(); }};
    arriving.clear();
    // Equality, not a minimum, so later wins do not bring the prompt again.
    if (GameData::LevelWinCount() == kRateOnWin && Controller())
        Controller()->Show<RatePopup>(true, ShowAction::DoNothing);
    animating = false;
}

Platform::Routine WinPopup::IEShowStar(int star) {
    for (std::size_t i = 0; i < stars.size(); ++i) {
        // With star 2 the indexes 0 and 1 light up and 2 is passed over. When the bonus later asks
        // for 3, the lit ones are skipped without sound or pause and only index 2 lights.
        if (!stars[i] || stars[i]->Activated() || static_cast<int>(i) >= star) continue;
        stars[i]->Set(true, false, true);
        if (soundManager) soundManager->PlayStarSound(static_cast<int>(i) + 1);
        co_await Platform::WaitSeconds{kStarInterval};
    }
}

Platform::Routine WinPopup::IEBonusStar() {
    animating = true;
    co_await IEShowStar(3);
    animating = false;
}

void WinPopup::OnBonusStarClicked() {
    if (animating || !isRewardedAvailable) return;
    // The reward may come after this screen is gone (the scene reloaded).
    ShowRewarded(levelData, [self = Platform::Ref<WinPopup>(this)] {
        if (WinPopup* popup = self.Get()) popup->GrantBonusStar();
    });
}

void WinPopup::GrantBonusStar() {
    LevelData* data = levelData;
    if (!data) return;
    {
        auto param = std::make_shared<Vantoril::DataType::ParameterDictionary>();
        param->Set("level_number", data->AnalyticsId());
        param->Set("level_id", data->Id());
        // The total is read before GainStar below, so it is the one from before the bonus.
        param->Set("stars_collected", GameData::Star());
        Vantoril::AnalyticsSystem::Analytics::OnStarBonus(param);
        data->GainStar(3);
        StartRoutine(IEBonusStar());
        // Closes the offer, so a further tap is ignored in OnBonusStarClicked.
        isRewardedAvailable = false;
        ToggleBonusStarBtn(false);
        watchedReward = true;
    }
}

void WinPopup::OnReloadClicked() {
    if (animating) return;
    if (levelData) levelData->OnLevelRetry(true);
    if (!watchedReward) ShowInterstitialIfDue(levelData);
    ReloadGameScene();
}

void WinPopup::OnNextClicked() {
    if (animating) return;
    // Leaves before the interstitial and the reload: the player picks from the list and this popup
    // is only paused.
    if (NextBehindLockedChapter(levelData)) {
        ShowLevelList(*this, true);
        return;
    }
    if (!watchedReward && !(levelData && levelData->Tutorial())) ShowInterstitialIfDue(levelData);
    // Chosen before the reload is asked for; without a Next the current level is left as it is.
    if (levelData && levelData->Next())
        if (auto* catalogue = ServiceLocator::TryGet<Vantoril::LevelSystem::LevelManager>())
            catalogue->SetCurrentLevel(levelData->Next());
    ReloadGameScene();
}

void WinPopup::PauseBtnClicked() {
    ShowLevelList(*this, NextBehindLockedChapter(levelData));
}

}  // namespace Lurkwood::UI
