// Ray casts and debug outlines.
#include <algorithm>
#include <cmath>

#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/Rope.hpp"
#include "platform/physics/detail/BulletMath.hpp"
#include "platform/physics/detail/PhysicsWorld.hpp"
#include "platform/render/DebugDraw.hpp"
#include "platform/scene/GameObject.hpp"

namespace Platform::PhysicsDetail {

namespace {

// A layer outside 0 to 31 matches no mask, and the range test has to run before the shift, which
// is undefined for such counts. Layer 3 is tested against bit value 8.
bool OnLayers(const ColliderRecord& r, std::uint32_t mask) {
    const int layer = r.collider->gameObject().Layer();
    return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}

// The pose of a collider's shape in the world, as the simulation has it now.
btTransform ShapePose(const btCollisionObject& object, const ColliderRecord& r) {
    // A collider standing alone has its own collision object, placed at the shape's pose.
    // Otherwise the object is the body's, and the shape sits at localPose inside the body's
    // compound.
    if (r.StandsAlone()) return object.getWorldTransform();
    return object.getWorldTransform() * r.localPose;
}

// Takes the point into the shape's own frame, so each kind can be tested along its own axes. A
// point exactly on the surface counts as inside.
bool Contains(const ColliderRecord& r, const btTransform& pose, const btVector3& point) {
    const btVector3 p = pose.invXform(point);
    const ShapeGeometry& g = r.geometry;
    switch (g.kind) {
        case ColliderShapeKind::Box:
            return std::fabs(p.x()) <= g.halfExtents.x && std::fabs(p.y()) <= g.halfExtents.y &&
                   std::fabs(p.z()) <= g.halfExtents.z;
        case ColliderShapeKind::Sphere:
            return p.length2() <= g.radius * g.radius;
        case ColliderShapeKind::Capsule: {
            btVector3 q = p;
            // Shortening the axis coordinate by the half segment, but not below zero, leaves the
            // offset from the nearest point of the segment. With halfSegment 1 and radius 0.5, a
            // point 1.3 along and 0.3 aside becomes (0.3, 0.3): 0.18 against 0.25, so inside.
            q[g.axis] = std::max(0.0f, std::fabs(p[g.axis]) - g.halfSegment);
            return q.length2() <= g.radius * g.radius;
        }
    }
    return false;
}

// Collects the hits the query accepts; keeps only the nearest unless `all`.
struct RayCollector final : btCollisionWorld::RayResultCallback {
    struct Found {
        ColliderRecord* record;
        // Share of the cast length, 0 at the origin and 1 at the far end.
        float fraction;
        btVector3 normal;
    };

    RayCollector(const btVector3& from, std::uint32_t mask, bool triggers, bool all)
        : from(from), mask(mask), triggers(triggers), all(all) {}

    // Replaces Bullet's group and mask test with a coarse filter run before the exact shape test.
    // For a lone collider only trigger and layer are checked here; whether the ray starts inside
    // it is left to addSingleResult.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto kind = static_cast<ObjectKind>(object->getUserIndex());
        if (kind == ObjectKind::Body) return AnyHittable(*object);
        if (kind != ObjectKind::Collider) return false;
        // The user pointer is read as a ColliderRecord only after the kind says so; Place sets
        // both together.
        const auto* r = static_cast<const ColliderRecord*>(object->getUserPointer());
        return (triggers || !r->trigger) && OnLayers(*r, mask);
    }

    bool Hittable(const ColliderRecord& r, const btCollisionObject& object) const {
        // A ray that starts inside a shape does not hit it.
        return (triggers || !r.trigger) && OnLayers(r, mask) &&
               !Contains(r, ShapePose(object, r), from);
    }

    // A body's colliders are looked at one by one as its hits come in; a body
    // none of whose colliders could give a hit (most often the caster's own,
    // which the ray starts inside) is not cast against at all.
    bool AnyHittable(const btCollisionObject& object) const {
        const btCollisionShape* shape = object.getCollisionShape();
        if (!shape || !shape->isCompound()) return false;
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
            // Place stores the record in the shape's user pointer, which leads from a compound's
            // child back to its collider.
            const auto* r =
                static_cast<const ColliderRecord*>(compound->getChildShape(i)->getUserPointer());
            if (r && Hittable(*r, object)) return true;
        }
        return false;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorld) override {
        const btCollisionObject* object = result.m_collisionObject;
        // For a compound, Bullet puts the index of the child that was struck in m_triangleIndex.
        // Without shape info the index is -1.
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRecord* r = PhysicsWorld::ColliderAt(object, child);
        // Returning the fraction unchanged drops the hit without shortening the ray, so colliders
        // behind a rejected one can still be found.
        if (!r || !Hittable(*r, *object)) return m_closestHitFraction;
        const btVector3 normal =
            normalInWorld ? result.m_hitNormalLocal
                          : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // m_closestHitFraction is not lowered in this mode; it keeps its starting value of 1, so a
        // near hit does not hide those behind it.
        if (all) {
            found.push_back({r, result.m_hitFraction, normal});
            m_collisionObject = object;
            return m_closestHitFraction;  // keep looking at everything
        }
        // A farther hit is dropped, while an equal one goes on to the serial test. With 0.4 held,
        // 0.6 stops here and another 0.4 is turned away only if its serial is higher.
        if (result.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        if (!found.empty() && result.m_hitFraction == found.front().fraction &&
            r->serial > found.front().record->serial)
            return m_closestHitFraction;  // a tie goes to the older collider
        // Replacing the whole list keeps one entry at most, and lowering m_closestHitFraction lets
        // Bullet pass over what lies farther.
        found.assign(1, {r, result.m_hitFraction, normal});
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = object;
        return result.m_hitFraction;
    }

    btVector3 from;
    std::uint32_t mask;
    bool triggers;
    bool all;
    // In `all` mode the hits stay in the order Bullet reports them; RaycastAll sorts them
    // afterwards.
    std::vector<Found> found;
};

// Direction must be a unit vector and length the same one the ray was cast with, since the
// fraction is relative to it: 0.25 of a length of 20 is a distance of 5.
RaycastHit MakeHit(const RayCollector::Found& f, const Vector3& origin, const Vector3& direction,
                   float length) {
    RaycastHit hit;
    hit.distance = f.fraction * length;
    hit.point = origin + direction * hit.distance;
    hit.normal = Normalized(FromBullet(f.normal));
    hit.collider = f.record->collider;
    // A trigger carried by a body has its own collision object but still records the body, so its
    // hit names that rigidbody too.
    hit.rigidbody = f.record->body ? f.record->body->rigidbody : nullptr;
    return hit;
}

}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           std::uint32_t layerMask, bool hitTriggers, RaycastHit& hit) {
    // The cap keeps the ray's end finite even for an infinite maxDistance.
    const float length = std::min(maxDistance, 1.0e5f);
    const Vector3 dir = Normalized(direction);
    // The negated comparison also turns away a NaN length, which `length <= 0` would let through.
    // On false, `hit` is left as the caller had it.
    if (!(length > 0) || dir == Vector3(0)) return false;
    // Comes before the cast, which reads the trigger flags, geometry and local poses held in the
    // collider records.
    SyncIfDirty();
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + dir * length);
    RayCollector collector(from, layerMask, hitTriggers, false);
    dynamics->rayTest(from, to, collector);
    if (collector.found.empty()) return false;
    hit = MakeHit(collector.found.front(), origin, dir, length);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, std::uint32_t layerMask,
                                                 bool hitTriggers) {
    const float length = std::min(maxDistance, 1.0e5f);
    const Vector3 dir = Normalized(direction);
    if (!(length > 0) || dir == Vector3(0)) return {};
    SyncIfDirty();
    const btVector3 from = ToBullet(origin);
    const btVector3 to = ToBullet(origin + dir * length);
    RayCollector collector(from, layerMask, hitTriggers, true);
    dynamics->rayTest(from, to, collector);
    auto& found = collector.found;
    // Nearest first; equal fractions go to the lower serial, the same rule as for a single cast,
    // so the order does not depend on how Bullet visited the objects.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction
                                        : a.record->serial < b.record->serial;
    });
    std::vector<RaycastHit> hits;
    hits.reserve(found.size());
    for (const auto& f : found) hits.push_back(MakeHit(f, origin, dir, length));
    return hits;
}

// Collider outlines are computed afresh from the Transforms, not from Bullet's poses, so they show
// where the scene has each collider now.
void PhysicsWorld::Draw(const Color& color, float duration) {
    for (const auto& r : colliders) {
        const std::vector<Vector3> lines = OutlineOf(GeometryOf(*r->collider));
        // OutlineOf returns separate segments as pairs of points, hence the step of two.
        for (std::size_t i = 0; i + 1 < lines.size(); i += 2)
            DebugDraw::Line(lines[i], lines[i + 1], color, duration);
    }
    for (const auto& r : ropes) {
        const std::vector<Vector3> points = r->rope->Points();
        // Rope points form one strip, so neighbours share a point and 4 points give 3 lines.
        // Writing `i + 1 < size` keeps an empty list from wrapping around.
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            DebugDraw::Line(points[i], points[i + 1], color, duration);
    }
}

}  // namespace Platform::PhysicsDetail
