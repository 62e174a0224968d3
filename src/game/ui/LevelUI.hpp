#pragma once
// One level's button in a chapter block: its number, open or locked, its
// best stars, a tick at three stars, the marker of the level being played
// and a pointing hand. Levels that are open and not finished pulse gently.
// A tap on an open level that is not the current one plays it: the level
// being played may show an interstitial first, then the tapped level
// becomes current and the game scene reloads. Each button is named after its
// level ("Level 1-03"), so input scripts can click it.
//
// Authored fields: "hand", "animator" (the node that pulses), "index" (Text),
// "winBg", "lockBg", "check", "current" (nodes), "button" (RippleButton),
// "stars" (Star objects, first to third).
#include <string>
#include <vector>

#include "platform/scene/Component.hpp"

namespace Platform {
class FieldReader;
class GameObject;
class Text;
}  // namespace Platform
namespace Vantoril::LevelSystem {
class LevelData;
}
namespace Vantoril::UI::Buttons {
class RippleButton;
}

namespace Lurkwood::UI {

class Star;

class LevelUI final : public Platform::Component {
public:
    static constexpr float kPulse = 0.04f;
    static constexpr float kPulseSeconds = 1.2f;

    Platform::GameObject* hand = nullptr;
    Platform::GameObject* animator = nullptr;
    Platform::Text* index = nullptr;
    Platform::GameObject* winBg = nullptr;
    Platform::GameObject* lockBg = nullptr;
    Platform::GameObject* check = nullptr;
    Platform::GameObject* current = nullptr;
    Vantoril::UI::Buttons::RippleButton* button = nullptr;
    std::vector<Star*> stars;

    void Read(Platform::FieldReader& fields);

    void Initialize(Vantoril::LevelSystem::LevelData& level);
    void CleanUp();
    void Refresh();
    void ToggleHand(bool on);
    void OnClicked();

    // "Level " and the level's id: what an input script clicks.
    static std::string ButtonName(const Vantoril::LevelSystem::LevelData& level);

    Vantoril::LevelSystem::LevelData* Data() const { return data; }
    bool IsCurrent() const;
    bool Animating() const { return animating; }

    void Update() override;

private:
    void StopAnimation();

    Vantoril::LevelSystem::LevelData* data = nullptr;
    bool animating = false;
    bool bound = false;
};

}  // namespace Lurkwood::UI
