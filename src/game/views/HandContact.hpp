#pragma once
// A hand of the ragdoll figure: while the figure reaches, the first prop it
// touches is seized by both hands (RagdollController::Grab), each holding it
// with a fixed joint of its own until the figure lets go.
#include "platform/physics/FixedJoint.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"

namespace Platform {
struct Collision;
}

namespace Lurkwood::Views {

class CanBeGrabbedObject;
class RagdollController;

class HandContact final : public Platform::Component {
public:
    // By the controller: finds it among the hand's parents.
    void Initialize();
    // Holds `prop` from this hand.
    void Grab(CanBeGrabbedObject& prop);
    // The joint breaks at the next physics step; a joint already gone is left alone.
    void Release();

    RagdollController* Controller() const { return controller; }
    Platform::FixedJoint* Joint() const { return joint.Get(); }

    void OnCollisionEnter(const Platform::Collision& collision) override;

private:
    RagdollController* controller = nullptr;  // an ancestor
    Platform::Ref<Platform::FixedJoint> joint;
};

}  // namespace Lurkwood::Views
