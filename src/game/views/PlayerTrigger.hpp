#pragma once
// The player's grab sensor: a trigger volume on a child of the character that
// passes the solid colliders it meets on to the character.
#include "platform/scene/Component.hpp"
#include "platform/scene/Event.hpp"

namespace Platform {
class Collider;
}

namespace Lurkwood::Views {

class PlayerTrigger final : public Platform::Component {
public:
    Platform::Event<Platform::Collider&> OnTriggerEnterEvent;
    Platform::Event<Platform::Collider&> OnTriggerExitEvent;

    void OnTriggerEnter(Platform::Collider& other) override { OnTriggerEnterEvent.Raise(other); }
    void OnTriggerExit(Platform::Collider& other) override { OnTriggerExitEvent.Raise(other); }
};

}  // namespace Lurkwood::Views
