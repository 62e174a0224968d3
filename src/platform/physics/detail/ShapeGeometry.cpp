/*
 * Turns a collider's settings and its Transform into plain sizes and a pose, and derives bounds
 * and debug lines from those. ShapeOf works out only the sizes, and GeometryOf adds position and
 * rotation to its result. BoundsOf and OutlineOf read nothing but the finished geometry, so they
 * need no access to the scene.
 */
#include "platform/physics/detail/ShapeGeometry.hpp"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.hpp"

namespace Platform::PhysicsDetail {

namespace {

float MaxOf(float a, float b) {
    // Magnitudes are compared because a mirrored object has negative scale.
    return std::max(std::fabs(a), std::fabs(b));
}

Vector3 Axis(int axis) {
    Vector3 v(0);
    v[axis] = 1;
    return v;
}

// Two unit vectors at right angles to `axis`.
void Perpendiculars(int axis, Vector3& u, Vector3& v) {
    // The axes follow in cyclic order: for axis 1, u is axis 2 and v is axis 0.
    u = Axis((axis + 1) % 3);
    v = Axis((axis + 2) % 3);
}

// Appends an arc as 16 separate segments, 32 points in all. The centre, u and v are in the shape's
// own frame; u and v must be perpendicular unit vectors for the arc to be round.
void Circle(std::vector<Vector3>& out, const ShapeGeometry& s, const Vector3& localCentre,
            const Vector3& u, const Vector3& v, float radius, float fromAngle, float toAngle) {
    constexpr int kSegments = 16;
    const float step = (toAngle - fromAngle) / kSegments;
    auto at = [&](float a) {
        return s.position +
               s.rotation * (localCentre + radius * (std::cos(a) * u + std::sin(a) * v));
    };
    for (int i = 0; i < kSegments; ++i) {
        out.push_back(at(fromAngle + step * i));
        out.push_back(at(fromAngle + step * (i + 1)));
    }
}

}  // namespace

ShapeGeometry GeometryOf(const Collider& collider) {
    const Transform& t = collider.transform();
    const Vector3 scale = t.LossyScale();
    ShapeGeometry g = ShapeOf(collider, scale);
    g.rotation = t.Rotation();
    // The centre is scaled with its sign, then rotated, so a negative scale mirrors the offset.
    // The radii and extents drop that sign.
    g.position = t.Position() + g.rotation * (collider.center * scale);
    return g;
}

ShapeGeometry ShapeOf(const Collider& collider) {
    return ShapeOf(collider, collider.transform().LossyScale());
}

// The casts below rely on ShapeKind matching the collider's concrete class.
ShapeGeometry ShapeOf(const Collider& collider, const Vector3& scale) {
    ShapeGeometry g;
    g.kind = collider.ShapeKind();
    switch (g.kind) {
        case ColliderShapeKind::Box:
            // Size is the full edge length: 2 at scale -3 gives a half extent of 3.
            g.halfExtents = glm::abs(static_cast<const BoxCollider&>(collider).size * scale) * 0.5f;
            break;
        case ColliderShapeKind::Sphere:
            // The largest axis scale is used so the sphere stays round: radius 0.5 at scale (1, 2,
            // -3) becomes 1.5.
            g.radius = std::fabs(static_cast<const SphereCollider&>(collider).radius) *
                       std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
            break;
        case ColliderShapeKind::Capsule: {
            const auto& c = static_cast<const CapsuleCollider&>(collider);
            // The axis indexes vectors from here on, so it must stay within 0 to 2.
            g.axis = std::clamp(c.direction, 0, 2);
            const float across = MaxOf(scale[(g.axis + 1) % 3], scale[(g.axis + 2) % 3]);
            // Needed before the half segment, which is what remains once a cap is taken off the
            // half height: height 2 and radius 0.5 at scale 1 leave 0.5.
            g.radius = std::fabs(c.radius) * across;
            // A capsule shorter than its two caps is a sphere.
            g.halfSegment = std::max(0.0f, std::fabs(c.height * scale[g.axis]) * 0.5f - g.radius);
            break;
        }
    }
    return g;
}

Bounds BoundsOf(const ShapeGeometry& s) {
    const glm::mat3 r = glm::mat3_cast(s.rotation);
    Vector3 half(0);
    switch (s.kind) {
        case ColliderShapeKind::Box:
            // Adds up how far each rotated half edge reaches along the world axes. A cube of half
            // extent 1 turned 45 degrees about z reaches about 1.41 in x and y.
            for (int i = 0; i < 3; ++i) half += glm::abs(r[i]) * s.halfExtents[i];
            break;
        case ColliderShapeKind::Sphere:
            half = Vector3(s.radius);
            break;
        case ColliderShapeKind::Capsule:
            half = glm::abs(r[s.axis]) * s.halfSegment + Vector3(s.radius);
            break;
    }
    return {s.position - half, s.position + half};
}

std::vector<Vector3> OutlineOf(const ShapeGeometry& s) {
    std::vector<Vector3> out;
    constexpr float kPi = 3.14159265f;
    switch (s.kind) {
        case ColliderShapeKind::Box: {
            // Bits 0, 1 and 2 of the index pick the sign of x, y and z, so corner 5 is (+, -, +).
            auto corner = [&](int i) {
                const Vector3 sign((i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f,
                                   (i & 4) ? 1.f : -1.f);
                return s.position + s.rotation * (sign * s.halfExtents);
            };
            for (int i = 0; i < 8; ++i)
                for (int bit = 1; bit < 8; bit <<= 1)
                    if (!(i & bit)) {
                        // An edge joins two corners that differ in one bit. Starting only where
                        // that bit is clear gives each of the 12 edges once: corner 0 joins 1, 2
                        // and 4.
                        out.push_back(corner(i));
                        out.push_back(corner(i | bit));
                    }
            break;
        }
        case ColliderShapeKind::Sphere:
            for (int axis = 0; axis < 3; ++axis) {
                Vector3 u, v;
                Perpendiculars(axis, u, v);
                Circle(out, s, Vector3(0), u, v, s.radius, 0, 2 * kPi);
            }
            break;
        case ColliderShapeKind::Capsule: {
            Vector3 u, v;
            Perpendiculars(s.axis, u, v);
            const Vector3 up = Axis(s.axis) * s.halfSegment;
            const Vector3 a = Axis(s.axis);
            for (const float side : {1.0f, -1.0f}) {
                Circle(out, s, side * up, u, v, s.radius, 0, 2 * kPi);
                // From 0 to pi the sine is not negative, so the half circle bulges along `side *
                // a`, away from the capsule's middle.
                Circle(out, s, side * up, u, side * a, s.radius, 0, kPi);
                Circle(out, s, side * up, v, side * a, s.radius, 0, kPi);
            }
            for (const Vector3& edge : {u, -u, v, -v}) {
                out.push_back(s.position + s.rotation * (up + edge * s.radius));
                out.push_back(s.position + s.rotation * (-up + edge * s.radius));
            }
            break;
        }
    }
    return out;
}

}  // namespace Platform::PhysicsDetail
