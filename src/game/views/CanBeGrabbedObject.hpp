#pragma once
// A movable prop: crates, and ladders too. It switches between a few physical
// states, each setting every body and collider value it relies on:
//   free     heavy, high friction, kept upright by its anchors' forces
//   held     light and frictionless, dragged by the player
//   carried  by a pursuer: kinematic, or on a rope with its height and tilt
//            frozen; its collider off either way
//   fixed    kinematic where it stands, showing its locked look
// Props tied by ropes are held and let go together.
//
// Authored fields: "normalModel", "lockedModel" (optional), "canGrabParticle"
// (the highlight object), "noFriction" and "maxFriction" (friction of the
// collider while held or carried, and while free or fixed), "force" (of the
// upright forces) and "upRightForceAnchors" (objects: each pushes along its
// forward axis at its position).
#include <vector>

#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/Rope.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"

namespace Platform {
class FieldReader;
}

namespace Lurkwood::Views {

class CanBeGrabbedObject final : public Platform::Component {
public:
    static constexpr float kFreeMass = 40;
    static constexpr float kHeldMass = 10;
    static constexpr float kStillDrag = 999;  // angular drag that keeps a prop from tumbling
    static constexpr float kHeldAngularDrag = 0.05f;
    // Height and tilt frozen while a pursuer tows the prop on a rope.
    static constexpr std::uint32_t kRopeCarryConstraints =
        Platform::RigidbodyConstraints::FreezePositionY |
        Platform::RigidbodyConstraints::FreezeRotationX |
        Platform::RigidbodyConstraints::FreezeRotationZ;

    // The ropes tied to this prop, before Initialize.
    void SetRope(std::vector<Platform::Rope*> tiedRopes);
    // Takes the own body and collider and starts free.
    void Initialize();

    void SetPlayerGrabbed();
    void SetPlayerRelease();
    void SetEnemyGrabbed();
    void SetEnemyGrabbedRope();
    void SetKinematic();

    bool HasRope() const { return !ropes.empty(); }
    bool Grabbed() const { return grabbed; }
    const std::vector<Platform::Rope*>& Ropes() const { return ropes; }
    Platform::Rigidbody* Rigid() const { return rigid.Get(); }
    Platform::Collider* Col() const { return col.Get(); }

    void FixedUpdate() override;

    void Read(Platform::FieldReader& fields);

    Platform::GameObject* normalModel = nullptr;
    Platform::GameObject* lockedModel = nullptr;
    Platform::GameObject* canGrabParticle = nullptr;
    float noFriction = 0.0f;
    float maxFriction = 1.0f;
    float force = 0.0f;
    std::vector<Platform::GameObject*> upRightForceAnchors;

private:
    // One physical state, everything it sets.
    struct BodyState {
        bool kinematic;
        bool colliderEnabled;
        bool slippery;
        float drag;
        float angularDrag;
        float mass;
        std::uint32_t constraints;
    };
    void Apply(const BodyState& state);
    void ShowLocked(bool locked);
    void ShowHighlight(bool shown);
    // Calls `spread` on every other prop tied to this one by a rope whose
    // held flag equals `heldNow`.
    template <class F>
    void ForEachTied(bool heldNow, F&& spread);

    std::vector<Platform::Rope*> ropes;
    Platform::Ref<Platform::Rigidbody> rigid;
    // What the template froze; every state but the rope carry keeps it.
    std::uint32_t authoredConstraints = Platform::RigidbodyConstraints::None;
    Platform::Ref<Platform::Collider> col;
    bool grabbed = false;
};

}  // namespace Lurkwood::Views
