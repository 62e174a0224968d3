#pragma once
// A push zone: a trigger volume that, while the player stands in it, walks
// the player along the zone's forward axis instead of the joystick, and
// pushes the props in it the same way. A player standing in two zones
// belongs to the one it entered first until it leaves that one. A player
// whose time is up is no longer moved.
//
// Authored fields: "force" (on props; the player always moves at
// kPlayerSpeed).
#include "platform/scene/Component.hpp"

namespace Platform {
class Collider;
class FieldReader;
}  // namespace Platform

namespace Lurkwood::Views {

class Player2;

class Slider final : public Platform::Component {
public:
    static constexpr float kPlayerSpeed = 3;

    void OnTriggerEnter(Platform::Collider& other) override { Push(other); }
    void OnTriggerStay(Platform::Collider& other) override { Push(other); }
    void OnTriggerExit(Platform::Collider& other) override;
    // A zone that goes away while the player is in it hears no exit, so it
    // hands the player back here.
    void OnDisable() override;

    void Read(Platform::FieldReader& fields);

    float force = 50;

private:
    void Push(Platform::Collider& other);
    void LetGo(Player2& player);

    Platform::Ref<Player2> claimed;
};

}  // namespace Lurkwood::Views
