#pragma once
// Shape of a physics body, on its object's layer. Navigation reads the same
// shapes to find walkable geometry, so their authored fields are public.
//
// A collider belongs to the nearest Rigidbody on its object or a parent;
// without one it is static. Shapes take the object's world rotation and lossy
// scale. The physics world picks up changes to the fields at its next step.
#include <cstdint>

#include "platform/math/Math.hpp"
#include "platform/scene/Component.hpp"

namespace Platform {

class FieldReader;
class Rigidbody;

namespace PhysicsDetail {
struct ColliderRecord;
class PhysicsWorld;
}  // namespace PhysicsDetail

enum class ColliderShapeKind { Box, Capsule, Sphere };

// How two touching colliders' material values combine; when the two ask for
// different rules, the later one in this list wins.
enum class PhysicsCombine : std::uint8_t { Average, Minimum, Multiply, Maximum };

struct Bounds {
    Vector3 min{0, 0, 0};
    Vector3 max{0, 0, 0};
};

class Collider : public Component {
public:
    ~Collider() override;

    virtual ColliderShapeKind ShapeKind() const = 0;
    // Axis-aligned box around the shape in world space.
    virtual Bounds WorldBounds() const = 0;

    bool IsTrigger() const { return isTrigger; }
    void SetTrigger(bool value) { isTrigger = value; }
    // The body this collider moves with, or null for a static collider. Only
    // known while the collider is in the physics world.
    Rigidbody* AttachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    // The fields every shape shares: center, isTrigger, friction, bounciness
    // and their combine rules.
    void Read(FieldReader& fields);

    Vector3 center{0, 0, 0};  // local offset of the shape
    float friction = 0.6f;
    float bounciness = 0.0f;
    PhysicsCombine frictionCombine = PhysicsCombine::Average;
    PhysicsCombine bounceCombine = PhysicsCombine::Average;
    bool isTrigger = false;

private:
    friend class PhysicsDetail::PhysicsWorld;
    PhysicsDetail::PhysicsWorld* world = nullptr;
    PhysicsDetail::ColliderRecord* record = nullptr;
};

class BoxCollider final : public Collider {
public:
    ColliderShapeKind ShapeKind() const override { return ColliderShapeKind::Box; }
    Bounds WorldBounds() const override;
    void Read(FieldReader& fields);
    Vector3 size{1, 1, 1};  // local, before the object's scale
};

class CapsuleCollider final : public Collider {
public:
    ColliderShapeKind ShapeKind() const override { return ColliderShapeKind::Capsule; }
    Bounds WorldBounds() const override;
    void Read(FieldReader& fields);
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included
    int direction = 1;    // axis: 0 X, 1 Y, 2 Z
};

class SphereCollider final : public Collider {
public:
    ColliderShapeKind ShapeKind() const override { return ColliderShapeKind::Sphere; }
    Bounds WorldBounds() const override;
    void Read(FieldReader& fields);
    float radius = 0.5f;
};

}  // namespace Platform
