/*
 * Passes a prop hit by a reaching hand to the controller, and makes or breaks the joint when told
 * to.
 */
#include "game/views/HandContact.hpp"

#include <limits>

#include "game/views/CanBeGrabbedObject.hpp"
#include "game/views/RagdollController.hpp"
#include "platform/physics/Collision.hpp"
#include "platform/scene/GameObject.hpp"

namespace Lurkwood::Views {

void HandContact::Initialize() {
    controller = GetComponentInParent<RagdollController>(true);
}

void HandContact::OnCollisionEnter(const Platform::Collision& collision) {
    if (!controller || !controller->Reaching() || !collision.gameObject) return;
    if (auto* prop = collision.gameObject->GetComponent<CanBeGrabbedObject>())
        controller->Grab(prop);
}

void HandContact::Grab(CanBeGrabbedObject& prop) {
    auto* link = gameObject().AddComponent<Platform::FixedJoint>();
    // No strain can break the hold; it ends through Release.
    link->breakForce = std::numeric_limits<float>::infinity();
    link->connectedBody = prop.Rigid();
    joint = link;
}

void HandContact::Release() {
    // With a break force of zero the slightest load snaps the joint, so physics removes it.
    if (Platform::FixedJoint* link = joint.Get()) link->breakForce = 0;
}

}  // namespace Lurkwood::Views
