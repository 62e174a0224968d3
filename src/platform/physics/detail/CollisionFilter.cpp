/*
 * Decides which pairs of objects may collide at all, and what friction and restitution their
 * contact points get. For the first, each object's user index and pointer are turned into a
 * Participant, and the filter tests two of them before asking the world's layer matrix. For the
 * second, a callback finds the two collider records behind a contact point and blends their
 * material values. The callback sits in a Bullet global, so it must be installed before contacts
 * are made.
 */
#include "platform/physics/detail/CollisionFilter.hpp"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>

#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/Rope.hpp"
#include "platform/physics/detail/PhysicsWorld.hpp"
#include "platform/scene/GameObject.hpp"

namespace Platform::PhysicsDetail {

namespace {

struct Participant {
    ObjectKind kind = ObjectKind::Unknown;
    const BodyRecord* body = nullptr;  // its own or the one carrying it
    bool trigger = false;
    bool dynamic = false;  // moved by the simulation
    int layer = 0;
};

// The user index tells what type the user pointer has, so the cast is only valid inside the
// matching case. A Collider object leaves dynamic false even when a moving body carries it.
Participant Describe(const btCollisionObject* object) {
    Participant p;
    p.kind = static_cast<ObjectKind>(object->getUserIndex());
    switch (p.kind) {
        case ObjectKind::Body: {
            const auto* b = static_cast<const BodyRecord*>(object->getUserPointer());
            p.body = b;
            p.dynamic = !b->rigidbody->IsKinematic();
            p.layer = b->layer;
            break;
        }
        case ObjectKind::Collider: {
            const auto* c = static_cast<const ColliderRecord*>(object->getUserPointer());
            p.body = c->body;
            p.trigger = c->trigger;
            p.layer = c->layer;
            break;
        }
        case ObjectKind::Rope: {
            const auto* r = static_cast<const RopeRecord*>(object->getUserPointer());
            p.dynamic = true;
            p.layer = r->rope->gameObject().Layer();
            break;
        }
        case ObjectKind::Unknown:
            break;
    }
    return p;
}

float Combine(float a, float b, PhysicsCombine rule) {
    switch (rule) {
        case PhysicsCombine::Average:
            return (a + b) * 0.5f;
        case PhysicsCombine::Minimum:
            return std::min(a, b);
        case PhysicsCombine::Multiply:
            return a * b;
        case PhysicsCombine::Maximum:
            return std::max(a, b);
    }
    return a;
}

bool OnContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int /*part0*/,
                    int index0, const btCollisionObjectWrapper* wrap1, int /*part1*/, int index1) {
    const ColliderRecord* a = PhysicsWorld::ColliderAt(wrap0->getCollisionObject(), index0);
    const ColliderRecord* b = PhysicsWorld::ColliderAt(wrap1->getCollisionObject(), index1);
    if (!a || !b) return false;
    const Collider& ca = *a->collider;
    const Collider& cb = *b->collider;
    // Of two different rules the one with the higher enumerator wins, so the order of
    // PhysicsCombine matters. Frictions 0.2 and 0.6 give 0.4 under Average and 0.12 under
    // Multiply.
    point.m_combinedFriction =
        Combine(ca.friction, cb.friction, std::max(ca.frictionCombine, cb.frictionCombine));
    point.m_combinedRestitution =
        Combine(ca.bounciness, cb.bounciness, std::max(ca.bounceCombine, cb.bounceCombine));
    return true;
}

}  // namespace

bool CollisionFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                              btBroadphaseProxy* proxy1) const {
    const Participant a = Describe(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
    const Participant b = Describe(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    if (a.kind == ObjectKind::Unknown || b.kind == ObjectKind::Unknown) return false;
    if (a.trigger && b.trigger) return false;
    // Ropes have no body record, so they are settled before the body tests, which would drop a
    // rope against a static collider.
    if (a.kind == ObjectKind::Rope || b.kind == ObjectKind::Rope) {
        if (a.trigger || b.trigger) return false;
        return world.LayersCollide(a.layer, b.layer);
    }
    if (!a.body && !b.body) return false;          // two static colliders
    if (a.body && a.body == b.body) return false;  // parts of one body
    // Solid pairs need something the simulation moves: kinematic against kinematic or static stops
    // here, while a trigger still passes.
    if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic) return false;
    return world.LayersCollide(a.layer, b.layer);
}

void InstallMaterialCallback() {
    gContactAddedCallback = &OnContactAdded;
}

}  // namespace Platform::PhysicsDetail
