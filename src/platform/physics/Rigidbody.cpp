/*
 * Puts a component's face on a Bullet body. While the physics world holds a record for it,
 * velocity and pose are read from the Bullet body; without one, the fields kept here or the
 * Transform answer instead, and forces are dropped. Mass, gravity, the kinematic flag and
 * constraints are stored in the fields first, and the world's ApplySettings then carries them
 * over. Requested moves are only noted in the record.
 */
#include "platform/physics/Rigidbody.hpp"

#include "platform/physics/detail/BulletMath.hpp"
#include "platform/physics/detail/PhysicsWorld.hpp"
#include "platform/templates/FieldReader.hpp"

namespace Platform {

using PhysicsDetail::FromBullet;
using PhysicsDetail::ToBullet;

Rigidbody::~Rigidbody() {
    if (world) world->Remove(*this);
}

void Rigidbody::OnEnable() {
    PhysicsDetail::CurrentWorld().Add(*this);
}

void Rigidbody::OnDisable() {
    if (world) world->Remove(*this);
}

void Rigidbody::SetMass(float value) {
    // Zero, negative and NaN values all fail the test and become 1e-6, because Bullet takes a mass
    // of zero to mean a static body.
    mass = value > 0 ? value : 1e-6f;
    if (record) world->ApplySettings(*record);
}

void Rigidbody::SetDrag(float value) {
    // Only the field changes, with no ApplySettings call; a negative or NaN value becomes 0.
    drag = value > 0 ? value : 0;
}

void Rigidbody::SetAngularDrag(float value) {
    angularDrag = value > 0 ? value : 0;
}

void Rigidbody::SetKinematic(bool value) {
    if (kinematic == value) return;
    kinematic = value;
    if (record) world->ApplySettings(*record);
}

void Rigidbody::SetUseGravity(bool value) {
    if (useGravity == value) return;
    useGravity = value;
    if (record) {
        world->ApplySettings(*record);
        // Bullet does not move sleeping bodies, so a body at rest would hang where it is after
        // gravity is switched on.
        record->body->activate(true);
    }
}

void Rigidbody::SetConstraints(std::uint32_t mask) {
    // Bits outside FreezeAll are dropped: a mask of 3 is kept as 2, which is FreezePositionX.
    constraints = mask & RigidbodyConstraints::FreezeAll;
    if (!record) return;
    world->ApplySettings(*record);
    // Frozen axes stop at once, not only from the next push on.
    btRigidBody& body = *record->body;
    // This must follow ApplySettings, as it relies on the body's factors being current. With a
    // linear factor of (1, 0, 1), a velocity of (3, 4, 5) becomes (3, 0, 5).
    body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
    body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
}

Vector3 Rigidbody::Velocity() const {
    return record ? FromBullet(record->body->getLinearVelocity()) : velocity;
}

void Rigidbody::SetVelocity(const Vector3& value) {
    if (!record) {
        velocity = value;
        return;
    }
    if (kinematic) return;
    // The world takes both velocities together, so the current angular one is handed back
    // unchanged.
    world->ApplyVelocity(*record, value, AngularVelocity());
}

Vector3 Rigidbody::AngularVelocity() const {
    return record ? FromBullet(record->body->getAngularVelocity()) : angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& value) {
    if (!record) {
        angularVelocity = value;
        return;
    }
    if (kinematic) return;
    world->ApplyVelocity(*record, Velocity(), value);
}

Vector3 Rigidbody::PointVelocity(const Vector3& worldPoint) const {
    // The spin adds its cross product with the arm: turning at (0, 2, 0), a point 3 units along X
    // from the centre gains (0, 0, -6).
    if (!record) return velocity + glm::cross(angularVelocity, worldPoint - Position());
    const btRigidBody& body = *record->body;
    // Despite its name, the Bullet call wants the offset from the centre of mass in world axes,
    // not a point in the body's rotated space.
    return FromBullet(
        body.getVelocityInLocalPoint(ToBullet(worldPoint) - body.getWorldTransform().getOrigin()));
}

Vector3 Rigidbody::Position() const {
    return record ? FromBullet(record->body->getWorldTransform().getOrigin())
                  : transform().Position();
}

Quaternion Rigidbody::Rotation() const {
    return record ? FromBullet(record->body->getWorldTransform().getRotation())
                  : transform().Rotation();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!record || kinematic) return;
    btRigidBody& body = *record->body;
    const btVector3 f = ToBullet(force);
    switch (mode) {
        case ForceMode::Force:
            body.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by the mass later, so multiplying here cancels it: an acceleration of
            // 2 on a mass of 5 is a force of 10.
            body.applyCentralForce(f * mass);
            break;
        case ForceMode::Impulse:
            body.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // Setting the velocity bypasses the linear factor that Bullet applies to impulses, so
            // it is applied by hand to keep frozen axes still.
            body.setLinearVelocity(body.getLinearVelocity() + f * body.getLinearFactor());
            break;
    }
    // Without this, a sleeping body would not respond to the push.
    body.activate(true);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPosition,
                                   ForceMode mode) {
    if (!record || kinematic) return;
    btRigidBody& body = *record->body;
    // Bullet expects the lever arm from the centre of mass, in world axes; the longer it is across
    // the force, the more the body turns.
    const btVector3 arm = ToBullet(worldPosition) - body.getWorldTransform().getOrigin();
    const btVector3 f = ToBullet(force);
    switch (mode) {
        case ForceMode::Force:
            body.applyForce(f, arm);
            break;
        case ForceMode::Acceleration:
            body.applyForce(f * mass, arm);
            break;
        case ForceMode::Impulse:
            body.applyImpulse(f, arm);
            break;
        case ForceMode::VelocityChange:
            // Scaled by mass, the impulse changes the centre's velocity by exactly f on free axes,
            // and the arm adds spin on top.
            body.applyImpulse(f * mass, arm);
            break;
    }
    body.activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!record || kinematic) return;
    btRigidBody& body = *record->body;
    const btVector3 t = ToBullet(torque);
    // The world inertia turns an angular acceleration into a torque.
    auto inertia = [&body](const btVector3& a) {
        // Bullet stores the inverse inertia, so it is inverted back to get the torque that yields
        // the wanted angular acceleration.
        return body.getInvInertiaTensorWorld().inverse() * a;
    };
    switch (mode) {
        case ForceMode::Force:
            body.applyTorque(t);
            break;
        case ForceMode::Acceleration:
            body.applyTorque(inertia(t));
            break;
        case ForceMode::Impulse:
            body.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            // No inertia is involved, as the spin is changed directly; the angular factor again
            // has to be applied by hand.
            body.setAngularVelocity(body.getAngularVelocity() + t * body.getAngularFactor());
            break;
    }
    body.activate(true);
}

void Rigidbody::MovePosition(const Vector3& worldPosition) {
    if (!record) {
        transform().SetPosition(worldPosition);
        return;
    }
    // In the world the target is only noted, so Position() still gives the old place right after
    // this call.
    record->movePosition = true;
    record->moveTarget = ToBullet(worldPosition);
}

void Rigidbody::MoveRotation(const Quaternion& worldRotation) {
    if (!record) {
        transform().SetRotation(worldRotation);
        return;
    }
    record->moveRotation = true;
    // A quaternion that is not of unit length does not describe a pure rotation, so it is
    // normalised before it is kept.
    record->moveRotationTarget = ToBullet(glm::normalize(worldRotation));
}

void Rigidbody::Sleep() {
    if (!record || kinematic) return;
    btRigidBody& body = *record->body;
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    // The velocities are cleared first, or the body would resume its old motion on waking.
    body.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (record) record->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    return record && !kinematic && !record->body->isActive();
}

void Rigidbody::Read(FieldReader& fields) {
    // The fields are written without the setters and their ApplySettings, so read them before the
    // body enters the world.
    fields.Field("mass", mass);
    fields.Field("drag", drag);
    fields.Field("angularDrag", angularDrag);
    fields.Field("isKinematic", kinematic);
    fields.Field("useGravity", useGravity);
    if (const nlohmann::json* json = fields.Raw("constraints")) {
        std::uint32_t mask = 0;
        // A negative number is not unsigned and ends in the error for a wrong type below.
        if (json->is_number_unsigned()) {
            mask = json->get<std::uint32_t>();
        } else if (json->is_array()) {
            static const std::pair<const char*, std::uint32_t> names[] = {
                {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
                {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
                {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
                {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
                {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
                {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
                {"FreezePosition", RigidbodyConstraints::FreezePosition},
                {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
                {"FreezeAll", RigidbodyConstraints::FreezeAll}};
            for (const nlohmann::json& item : *json) {
                bool known = false;
                for (const auto& [name, bits] : names)
                    if (item.is_string() && item.get_ref<const std::string&>() == name) {
                        // Names add up: FreezePositionX and FreezeRotationY give 2 | 32 = 34.
                        mask |= bits;
                        known = true;
                    }
                if (!known)
                    fields.Fail("constraints", "unknown constraint " + FieldValues::Describe(item));
            }
        } else {
            fields.Fail("constraints", "expected a mask or a list of constraint names, got " +
                                           FieldValues::Describe(*json));
        }
        // Names yield known bits only, so this catches numeric masks: 126 is FreezeAll and passes,
        // while 1 or 128 is reported.
        if (mask & ~RigidbodyConstraints::FreezeAll)
            fields.Fail("constraints", "mask " + std::to_string(mask) + " has unknown bits");
        constraints = mask;
    }
    // Unlike SetMass, which raises a bad value to a tiny one, a template's bad mass is reported.
    if (mass <= 0) fields.Fail("mass", "a body's mass must be above zero");
}

}  // namespace Platform
