/*
 * Sends a character's motion and mood to one animator and moves on to another when the skin
 * changes. Bind chooses the animator and subscribes to the selector, and Unbind ends the
 * subscription. The setters do nothing while there is no animator.
 */
#include "game/views/CharacterAnimation.hpp"

#include "framework/skins/Skin.hpp"
#include "framework/skins/SkinSelector.hpp"
#include "game/views/ViewRandom.hpp"
#include "platform/scene/Component.hpp"

namespace Lurkwood::Views {

CharacterAnimation::~CharacterAnimation() {
    // The selector's event holds a pointer to this object, so the subscription has to end before
    // the object does.
    Unbind();
}

void CharacterAnimation::Bind(Platform::Component& character,
                              Vantoril::SkinSystem::SkinSelector* skins) {
    // Leaves the former selector first; otherwise a second Bind would keep the old subscription or
    // add a duplicate.
    Unbind();
    animator = character.GetComponentInChildren<Platform::Animator>(true);
    selector = skins;
    if (skins) skins->OnChanged += {this, &CharacterAnimation::OnSkinChanged};
}

void CharacterAnimation::Unbind() {
    if (auto* skins = selector.Get())
        skins->OnChanged -= {this, &CharacterAnimation::OnSkinChanged};
    selector = nullptr;
}

void CharacterAnimation::OnSkinChanged(Vantoril::SkinSystem::Skin* skin) {
    // A model without an animator keeps the previous one: parameters set
    // meanwhile are not lost on the next change.
    if (!skin) return;
    if (auto* found = skin->GetComponentInChildren<Platform::Animator>(true)) animator = found;
}

void CharacterAnimation::SetMoving(bool moving, float deltaTime) {
    if (auto* a = animator.Get())
        a->SetFloat("Velocity", moving ? 1.0f : 0.0f, kVelocityDampSeconds, deltaTime);
}

void CharacterAnimation::SetPush(bool on) {
    if (auto* a = animator.Get()) a->SetBool("Push", on);
}

void CharacterAnimation::Dance() {
    if (auto* a = animator.Get()) {
        a->SetBool("Dance", true);
        a->SetInteger("Dance2", ViewRandom::Range(0, kDances - 1));
    }
}

void CharacterAnimation::Lose() {
    if (auto* a = animator.Get()) a->SetInteger("Lose", 0);
}

}  // namespace Lurkwood::Views
