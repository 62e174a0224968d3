#pragma once
// One skin button of the in-level skin group: the skin's picture with a
// change button once the skin is unlocked, or an unlock button that plays a
// rewarded advertisement and then puts the skin on. Whether an advertisement
// is ready is read once, at Initialize; without one the unlock button is
// greyed and ignores taps.
//
// Authored fields: "skinData" (the skin's id), "changeBtn", "unlockBtn"
// (nodes with a Button), "adsBtnImage", "icon" (Images).
#include <memory>
#include <string>

#include "framework/core/IEntity.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"

namespace Platform {
class FieldReader;
class GameObject;
class Image;
}  // namespace Platform
namespace Vantoril::LevelSystem {
class LevelData;
}
namespace Vantoril::SkinSystem {
class SkinData;
}

namespace Lurkwood::UI {

class SkinUI final : public Platform::Component, public Vantoril::GameCore::IEntity {
public:
    std::string skinData;
    Platform::GameObject* changeBtn = nullptr;
    Platform::GameObject* unlockBtn = nullptr;
    Platform::Image* adsBtnImage = nullptr;
    Platform::Image* icon = nullptr;

    ~SkinUI() override;
    void Read(Platform::FieldReader& fields);

    void Initialize() override;
    void CleanUp() override;
    void Toggle(bool on);
    void Unlock();
    void Change();

    // The skin of this button, from the skin list; null when the id names none.
    Vantoril::SkinSystem::SkinData* SkinData() const { return skin; }
    bool IsRewardedAvailable() const { return isRewardedAvailable; }

private:
    void ToggleButton(Vantoril::SkinSystem::SkinData& changed);
    void Bind(bool on);
    void ShowIcon();

    Vantoril::SkinSystem::SkinData* skin = nullptr;
    Vantoril::LevelSystem::LevelData* levelData = nullptr;
    bool isRewardedAvailable = false;
    bool bound = false;
    std::weak_ptr<Platform::LifeToken> skinsAlive;
};

}  // namespace Lurkwood::UI
