#pragma once
// The result of a won level: the stars of this play light one by one, then
// the buttons fly in: the bonus star (three stars for a rewarded
// advertisement, greyed when none is ready or all three are earned), next,
// replay and the level list, and the player's star total. A tutorial shows
// no stars and offers only next. On the fourth win ever the rating prompt
// comes up over it once the buttons have arrived.
//
// Leaving for another play asks for an interstitial under the advertising
// facade's pacing, unless a rewarded advertisement was watched here.
//
// Authored fields: "background" (node scaled in first), "bonusStarBtn",
// "reloadBtn", "nextBtn", "pauseBtn" (Buttons), "starCount" (node),
// "starBtnImages" (images of the bonus button that turn grey), "stars" (the
// three Stars), plus those of BasePopup.
#include <memory>
#include <vector>

#include "framework/ui/BasePopup.hpp"
#include "platform/math/Math.hpp"
#include "platform/time/Routine.hpp"

namespace Platform {
class Button;
class Image;
class RectTransform;
class Tween;
}  // namespace Platform
namespace Vantoril::LevelSystem {
class LevelData;
}
namespace Vantoril::GameCore {
class SoundManager;
}

namespace Lurkwood::UI {

class Star;

class WinPopup final : public Vantoril::UI::Popups::BasePopup {
public:
    // The stored win count on which the rating prompt comes up.
    static constexpr int kRateOnWin = 4;
    static constexpr float kStarInterval = 0.5f;

    Platform::GameObject* background = nullptr;
    Platform::Button* bonusStarBtn = nullptr;
    Platform::Button* reloadBtn = nullptr;
    Platform::Button* nextBtn = nullptr;
    Platform::Button* pauseBtn = nullptr;
    Platform::GameObject* starCount = nullptr;
    std::vector<Platform::Image*> starBtnImages;
    std::vector<Star*> stars;

    void Read(Platform::FieldReader& fields);

    void AfterInstantiate() override;
    void BeforeShow(const std::any& data) override;
    void AfterShown() override;
    void CleanUp() override;

    void OnBonusStarClicked();
    void OnReloadClicked();
    void OnNextClicked();
    void PauseBtnClicked();
    void ToggleBonusStarBtn(bool rewardAvailable);

    bool Animating() const { return animating; }
    bool RewardedOffered() const { return isRewardedAvailable; }
    bool WatchedReward() const { return watchedReward; }

private:
    struct Entry {
        Platform::RectTransform* rect = nullptr;
        Platform::Vector2 home{0, 0};
    };

    void GrantBonusStar();
    bool Arriving() const;
    Platform::Routine IEShow();
    Platform::Routine IEShowStar(int star);
    Platform::Routine IEBonusStar();
    void Subscribe(bool on);
    // Activates the node and flies it home from `from` along one axis.
    std::shared_ptr<Platform::Tween> FlyIn(Platform::Component* node, bool alongY, float from,
                                           float delay);

    bool animating = false;
    bool isRewardedAvailable = false;
    bool watchedReward = false;
    Vantoril::LevelSystem::LevelData* levelData = nullptr;
    Vantoril::GameCore::SoundManager* soundManager = nullptr;
    Platform::Vector3 backgroundScale{1, 1, 1};
    std::vector<Entry> homes;  // where the flying buttons land, as authored
    std::vector<std::shared_ptr<Platform::Tween>> arriving;
};

// Whether the level after `level` opens another chapter that is still locked.
bool NextBehindLockedChapter(const Vantoril::LevelSystem::LevelData* level);
// Shows the level list popup (by name) over `from` with PauseCurrent.
void ShowLevelList(Vantoril::UI::Popups::BasePopup& from, bool behindLock);

}  // namespace Lurkwood::UI
