#pragma once
// The animator parameters the player character and the pursuers share, and
// which animator they drive: the first among the character's children, then
// whichever the active skin's model carries after a skin change.
#include "platform/animation/Animator.hpp"
#include "platform/scene/Object.hpp"

namespace Platform {
class Component;
}
namespace Vantoril::SkinSystem {
class Skin;
class SkinSelector;
}  // namespace Vantoril::SkinSystem

namespace Lurkwood::Views {

class CharacterAnimation {
public:
    static constexpr float kVelocityDampSeconds = 0.1f;
    // "Dance2" picks one of this many dances.
    static constexpr int kDances = 5;

    CharacterAnimation() = default;
    CharacterAnimation(const CharacterAnimation&) = delete;
    CharacterAnimation& operator=(const CharacterAnimation&) = delete;
    ~CharacterAnimation();

    // Takes the first animator under `character` and follows `skins`' changes
    // until Unbind.
    void Bind(Platform::Component& character, Vantoril::SkinSystem::SkinSelector* skins);
    void Unbind();

    // "Velocity" towards 1 while moving, 0 standing, damped over this frame.
    void SetMoving(bool moving, float deltaTime);
    void SetPush(bool on);
    void Dance();
    void Lose();

    Platform::Animator* Get() const { return animator.Get(); }

private:
    void OnSkinChanged(Vantoril::SkinSystem::Skin* skin);

    Platform::Ref<Platform::Animator> animator;
    Platform::Ref<Vantoril::SkinSystem::SkinSelector> selector;
};

}  // namespace Lurkwood::Views
