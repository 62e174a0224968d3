/*
 * Enters a joint into the current physics world when it is enabled and takes it out when it is
 * disabled or destroyed.
 */
#include "platform/physics/Joint.hpp"

#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/detail/PhysicsWorld.hpp"
#include "platform/templates/FieldReader.hpp"

namespace Platform {

Joint::~Joint() {
    // A joint that was never enabled has no world to leave.
    if (world) world->Remove(*this);
}

void Joint::OnEnable() {
    PhysicsDetail::CurrentWorld().Add(*this);
}

void Joint::OnDisable() {
    if (world) world->Remove(*this);
}

void Joint::Read(FieldReader& fields) {
    fields.Reference("connectedBody", connectedBody);
    fields.Field("anchor", anchor);
    fields.Field("breakForce", breakForce);
    fields.Field("enableCollision", enableCollision);
}

}  // namespace Platform
