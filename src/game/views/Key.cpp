/*
 * Follows the player who first touches it: the touch hands the key over and sets the target, which
 * Update then chases until the key is used.
 */
#include "game/views/Key.hpp"

#include "game/views/Player2.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/time/Time.hpp"

namespace Lurkwood::Views {

void Key::Awake() {
    if (!collider) collider = GetComponent<Platform::Collider>();
}

void Key::Use() {
    Platform::Destroy(&gameObject());
}

void Key::OnTriggerEnter(Platform::Collider& other) {
    // The first player keeps the key; later touches are ignored.
    if (target) return;
    auto* player = other.gameObject().GetComponent<Player2>();
    if (!player) return;
    player->GetKey(this);
    target = player;
    if (collider) collider->SetEnabled(false);
}

void Key::Update() {
    Player2* player = target.Get();
    // Before pickup, or once the player is gone, the key stays put.
    if (!player) return;
    const Platform::Vector3 goal =
        player->transform().Position() + Platform::Vector3(0, kHoverHeight, 0);
    // vel carries the smoothing speed between frames and must persist.
    transform().SetPosition(Platform::SmoothDamp(transform().Position(), goal, vel, kSmoothTime,
                                                 Platform::Time::DeltaTime()));
}

void Key::Read(Platform::FieldReader& fields) {
    fields.Reference("collider", collider);
}

}  // namespace Lurkwood::Views
