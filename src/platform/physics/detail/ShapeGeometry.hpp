#pragma once
// A collider's shape in world units: the object's lossy scale applied the way
// the physics world builds it, and the world pose of the shape's centre.
#include <vector>

#include "platform/math/Math.hpp"
#include "platform/physics/Collider.hpp"

namespace Platform::PhysicsDetail {

struct ShapeGeometry {
    ColliderShapeKind kind = ColliderShapeKind::Box;
    Vector3 halfExtents{0, 0, 0};  // box
    float radius = 0;              // sphere and capsule
    float halfSegment = 0;         // capsule: half the distance between its cap centres
    int axis = 1;                  // capsule
    Vector3 position{0, 0, 0};     // world centre
    Quaternion rotation = IdentityRotation();

    bool SameShape(const ShapeGeometry& o) const {
        return kind == o.kind && halfExtents == o.halfExtents && radius == o.radius &&
               halfSegment == o.halfSegment && axis == o.axis;
    }
};

ShapeGeometry GeometryOf(const Collider& collider);
// The shape alone, its pose left at the origin: all a body's compound child
// needs, since its place in the body comes from local transforms.
ShapeGeometry ShapeOf(const Collider& collider);
// The same for the lossy scale given.
ShapeGeometry ShapeOf(const Collider& collider, const Vector3& scale);
Bounds BoundsOf(const ShapeGeometry& shape);
// The shape's outline as pairs of line ends, for debug views.
std::vector<Vector3> OutlineOf(const ShapeGeometry& shape);

}  // namespace Platform::PhysicsDetail
