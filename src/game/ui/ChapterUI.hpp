#pragma once
// One chapter's block in the level list: its title and picture, its level
// buttons while it is open, the locked overlay while it is not, and the two
// ways to open it once the chapter before it is open: pay its price in
// stars, or (from the third chapter on) watch a rewarded advertisement. A
// way that cannot be taken is greyed and ignores taps. The block after the
// last chapter announces chapters to come and does nothing else.
//
// While enabled, a block with a chapter follows the star total from the
// event bus, so a paused list still greys and ungreys its buttons.
//
// Authored fields: "bg", "icon" (Images), "levelUITemplate" (template name of
// a level button), "title", "cost" (Texts), "container" (RectTransform of the
// level buttons), "locked", "comingSoon", "unlockGroup", "hand" (nodes),
// "unlockButton", "adsUnlockButton" (RippleButtons), "unlockBtnImages",
// "unlockAdsBtnImages" (Images greyed when the way is closed).
#include <any>
#include <string>
#include <vector>

#include "platform/math/Math.hpp"
#include "platform/scene/Component.hpp"

namespace Platform {
class FieldReader;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace Platform
namespace Vantoril::LevelSystem {
class ChapterData;
}
namespace Vantoril::UI::Buttons {
class RippleButton;
}
namespace Vantoril::Observer {
enum class EventType : std::int32_t;
}

namespace Lurkwood::UI {

class LevelSelectPopup;
class LevelUI;

class ChapterUI final : public Platform::Component {
public:
    static constexpr float kLockedAlpha = 0.3f;
    // The chapter with this index is the first one an advertisement opens.
    static constexpr int kFirstAdsChapter = 2;
    // Its unlock buttons are named these and the chapter's number from 1.
    static constexpr const char* kUnlockButton = "Unlock";
    static constexpr const char* kAdsUnlockButton = "AdsUnlock";

    Platform::Image* bg = nullptr;
    std::string levelUITemplate;
    Platform::Text* title = nullptr;
    Platform::Image* icon = nullptr;
    Platform::RectTransform* container = nullptr;
    Platform::GameObject* locked = nullptr;
    Platform::GameObject* comingSoon = nullptr;
    Platform::Text* cost = nullptr;
    Platform::GameObject* unlockGroup = nullptr;
    Vantoril::UI::Buttons::RippleButton* unlockButton = nullptr;
    std::vector<Platform::Image*> unlockBtnImages;
    Vantoril::UI::Buttons::RippleButton* adsUnlockButton = nullptr;
    std::vector<Platform::Image*> unlockAdsBtnImages;
    Platform::GameObject* hand = nullptr;
    // The level buttons stand in rows of `columns`, `spacing` apart, from the
    // container's top; an open block grows with its rows: `gridTop` above
    // them, `gridBottom` below, never less than `minGridHeight` between. A
    // locked block is `minGridHeight` between.
    int columns = 3;
    Platform::Vector2 spacing{40, 30};
    float gridTop = 150;
    float gridBottom = 40;
    float minGridHeight = 260;

    ~ChapterUI() override;
    void Read(Platform::FieldReader& fields);

    // "章节 {0} " with the chapter's number from 1.
    static std::string TitleOf(int index);

    void Initialize(Vantoril::LevelSystem::ChapterData& chapter, LevelSelectPopup& popup);
    void InitializeComingSoon(int index);
    void Refresh();
    void CleanUp();
    void TurnOffLevelHand();

    void OnUnlockClicked();
    void OnAdsUnlockClicked();

    Vantoril::LevelSystem::ChapterData* Data() const { return data; }
    const std::vector<LevelUI*>& LevelUIs() const { return levelUIs; }
    Vantoril::UI::Buttons::RippleButton* UnlockButton() const { return unlockButton; }
    bool RewardAvailable() const { return rewardAvailable; }

    void OnEnable() override;
    void OnDisable() override;

private:
    void Bind(bool on);
    void Subscribe(bool on);
    void OnStarChanged(Vantoril::Observer::EventType type, const std::any& data);
    void ApplyStars();
    void OnPreviousUnlocked();
    void ShowUnlockGroup();
    void ArrangeLevels();
    Platform::GameObject* IconNode() const;
    void FitHeight(bool open);
    void Unlock(bool ads);

    Vantoril::LevelSystem::ChapterData* data = nullptr;
    std::vector<LevelUI*> levelUIs;
    float levelsHeight = 0;
    bool rewardAvailable = false;
    LevelSelectPopup* levelSelectPopup = nullptr;
    bool bound = false;
    bool subscribed = false;
};

}  // namespace Lurkwood::UI
