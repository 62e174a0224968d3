/*
 * Moves players and props along the zone's forward axis, on entry and again for as long as they
 * stay. The claim on a player is kept on both sides, in the player's slider and in `claimed`, and
 * LetGo clears both, whether the player leaves or the zone is disabled.
 */
#include "game/views/Slider.hpp"

#include "game/views/CanBeGrabbedObject.hpp"
#include "game/views/Player2.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/templates/FieldReader.hpp"

namespace Lurkwood::Views {

void Slider::Push(Platform::Collider& other) {
    Platform::GameObject& object = other.gameObject();
    if (auto* player = object.GetComponent<Player2>()) {
        // With overlapping zones A and B, B finds A's claim and does nothing; once A lets go, B's
        // next stay call takes the player over.
        if (!player->GetSlider()) {
            player->SetSlider(this);
            claimed = player;
        }
        // Once the player phase is over the player stays where it stood: a
        // frictionless body carried out of the zone would glide on through
        // the pursuers' turn.
        if (player->GetSlider() == this && !player->IsTimeUp())
            if (Platform::Rigidbody* body = player->Rigid())
                body->SetVelocity(transform().Forward() * kPlayerSpeed);
    }
    if (auto* prop = object.GetComponent<CanBeGrabbedObject>())
        if (Platform::Rigidbody* body = prop->Rigid())
            body->AddForce(transform().Forward() * force);
}

void Slider::OnTriggerExit(Platform::Collider& other) {
    if (auto* player = other.gameObject().GetComponent<Player2>()) LetGo(*player);
}

void Slider::OnDisable() {
    if (Player2* player = claimed.Get()) LetGo(*player);
}

void Slider::LetGo(Player2& player) {
    // Leaving a zone that never held the player must not clear another zone's claim.
    if (player.GetSlider() == this) player.SetSlider(nullptr);
    if (claimed == &player) claimed = nullptr;
}

void Slider::Read(Platform::FieldReader& fields) {
    fields.Field("force", force);
}

}  // namespace Lurkwood::Views
