#pragma once
// The skin buttons at the side of the in-level controls: one for the
// ordinary skin, one for the featured skin; the button of the skin being
// worn is hidden. When the player phase starts the in-level controls call
// Hide (SlideOff), and the group slides off the screen's edge; it stays
// active, out of sight.
//
// Authored fields: "normalSkin", "mirelSkin" (SkinUI objects).
#include <memory>
#include "framework/core/IEntity.hpp"

#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"

namespace Platform {
class FieldReader;
}
namespace Vantoril::SkinSystem {
class SkinData;
class SkinDataManager;
}  // namespace Vantoril::SkinSystem

namespace Lurkwood::UI {

class SkinUI;

class ChangeSkinUI final : public Platform::Component, public Vantoril::GameCore::IEntity {
public:
    // The group's anchored x once slid away, and how long the slide takes.
    static constexpr float kHiddenX = 215;
    static constexpr float kSlideSeconds = 0.2f;

    SkinUI* normalSkin = nullptr;
    SkinUI* mirelSkin = nullptr;

    ~ChangeSkinUI() override;
    void Read(Platform::FieldReader& fields);

    void Initialize() override;
    void CleanUp() override;
    void Hide();
    void SlideOff() { Hide(); }

private:
    void OnSkinChanged(Vantoril::SkinSystem::SkinData& current);

    Vantoril::SkinSystem::SkinDataManager* skinDataManager = nullptr;
    std::weak_ptr<Platform::LifeToken> managerAlive;
};

}  // namespace Lurkwood::UI
