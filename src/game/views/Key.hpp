#pragma once
// A key lying in the level. The player picks it up by walking into its
// trigger; from then on it hovers above the player's head until a door
// spends it.
//
// Authored fields: "collider" (the key's trigger; the key's own collider when
// not authored).
#include "platform/math/Math.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"

namespace Platform {
class Collider;
class FieldReader;
}  // namespace Platform

namespace Lurkwood::Views {

class Player2;

class Key final : public Platform::Component {
public:
    static constexpr float kHoverHeight = 2.0f;
    static constexpr float kSmoothTime = 0.1f;

    // Spent: the key goes.
    void Use();
    Player2* Target() const { return target.Get(); }

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Platform::Collider& other) override;

    void Read(Platform::FieldReader& fields);

    Platform::Collider* collider = nullptr;

private:
    Platform::Ref<Player2> target;
    Platform::Vector3 vel{0, 0, 0};
};

}  // namespace Lurkwood::Views
