/*
 * Ties colliders to the physics world and reads their authored fields. Enabling adds a collider to
 * the current world; disabling and destruction take it out through its own `world` pointer, so it
 * leaves the world it is in even if another is current. Bounds are computed from the shape's
 * geometry on each call.
 */
#include "platform/physics/Collider.hpp"

#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/detail/PhysicsWorld.hpp"
#include "platform/physics/detail/ShapeGeometry.hpp"
#include "platform/templates/FieldReader.hpp"

namespace Platform {

// The derived shape is already gone here, so Remove must not call the pure virtual ShapeKind or
// WorldBounds.
Collider::~Collider() {
    if (world) world->Remove(*this);
}

void Collider::OnEnable() {
    PhysicsDetail::CurrentWorld().Add(*this);
}

void Collider::OnDisable() {
    if (world) world->Remove(*this);
}

// Null both outside a world, where there is no record, and for a static collider, whose record has
// no body.
Rigidbody* Collider::AttachedRigidbody() const {
    return record && record->body ? record->body->rigidbody : nullptr;
}

void Collider::Read(FieldReader& fields) {
    fields.Field("center", center);
    fields.Field("isTrigger", isTrigger);
    fields.Field("friction", friction);
    fields.Field("bounciness", bounciness);
    const std::initializer_list<EnumName<PhysicsCombine>> rules = {
        {"Average", PhysicsCombine::Average},
        {"Minimum", PhysicsCombine::Minimum},
        {"Multiply", PhysicsCombine::Multiply},
        {"Maximum", PhysicsCombine::Maximum}};
    fields.Enum("frictionCombine", frictionCombine, rules);
    fields.Enum("bounceCombine", bounceCombine, rules);
}

Bounds BoxCollider::WorldBounds() const {
    return PhysicsDetail::BoundsOf(PhysicsDetail::GeometryOf(*this));
}

void BoxCollider::Read(FieldReader& fields) {
    Collider::Read(fields);
    fields.Field("size", size);
}

Bounds CapsuleCollider::WorldBounds() const {
    return PhysicsDetail::BoundsOf(PhysicsDetail::GeometryOf(*this));
}

void CapsuleCollider::Read(FieldReader& fields) {
    Collider::Read(fields);
    fields.Field("radius", radius);
    fields.Field("height", height);
    fields.Field("direction", direction);
    // Checked after the field is stored: a direction of 3 is reported, not clamped.
    if (direction < 0 || direction > 2)
        fields.Fail("direction",
                    "expected 0 (X), 1 (Y) or 2 (Z), got " + std::to_string(direction));
}

Bounds SphereCollider::WorldBounds() const {
    return PhysicsDetail::BoundsOf(PhysicsDetail::GeometryOf(*this));
}

void SphereCollider::Read(FieldReader& fields) {
    Collider::Read(fields);
    fields.Field("radius", radius);
}

}  // namespace Platform
