/*
 * Turns each step's contact manifolds into enter, stay and exit callbacks. Collect gathers
 * touching points into runs, sorts them by pair and merges them with the sorted pairs of the step
 * before, queueing events for what began, goes on or ended. Deliver then raises the queue,
 * checking the pair list before each side hears an enter or stay, because a callback may remove a
 * collider and so call Forget. Forget raises trigger exits at once, outside the queue. Collect has
 * to run before Deliver, and the pair list must stay sorted, since both the merge and the binary
 * search rely on it.
 */
#include "platform/physics/detail/ContactTracker.hpp"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>
#include <array>
#include <exception>

#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/detail/BulletMath.hpp"
#include "platform/physics/detail/PhysicsWorld.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"

namespace Platform::PhysicsDetail {

namespace {

bool KeyLess(std::uint64_t alo, std::uint64_t ahi, std::uint64_t blo, std::uint64_t bhi) {
    return alo != blo ? alo < blo : ahi < bhi;
}

// Indexed by EventKind's numeric value, so the names must stay in the enum's order.
const char* HookName(int kind) {
    static const char* const names[] = {"OnCollisionEnter", "OnTriggerEnter", "OnTriggerStay",
                                        "OnTriggerExit"};
    return names[kind];
}

}  // namespace

// Without a body record the serial stays 0 and the velocity zero, which is how a static collider
// is described.
ContactTracker::Side ContactTracker::SideOf(const ColliderRecord& record) {
    Side side;
    side.collider = Held<Collider>(record.collider);
    if (const BodyRecord* b = record.body) {
        side.body = Held<Rigidbody>(b->rigidbody);
        side.bodySerial = b->serial;
        // A kinematic body's velocity is the one Bullet worked out for this step.
        const btVector3& v =
            b->rigidbody->IsKinematic() ? b->body->getLinearVelocity() : b->velocityBeforeStep;
        side.velocity = FromBullet(v);
    }
    return side;
}

// A changed body serial, 0 meaning no body, makes the whole side be built afresh, velocity
// included; otherwise the side keeps the velocity from when the pair began.
void ContactTracker::Follow(Side& side, const ColliderRecord& record) {
    if ((record.body ? record.body->serial : 0) != side.bodySerial) side = SideOf(record);
}

// The pointer leads into the pair list and holds only until that list changes, so the pair has to
// be looked up again after a callback.
ContactTracker::Pair* ContactTracker::Find(std::uint64_t lo, std::uint64_t hi) {
    auto it = std::lower_bound(pairs.begin(), pairs.end(), std::pair(lo, hi),
                               [](const Pair& p, const std::pair<std::uint64_t, std::uint64_t>& k) {
                                   return KeyLess(p.lo, p.hi, k.first, k.second);
                               });
    return it != pairs.end() && it->lo == lo && it->hi == hi ? &*it : nullptr;
}

void ContactTracker::Collect(btDispatcher& dispatcher) {
    touches.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            const ColliderRecord* r0 = PhysicsWorld::ColliderAt(m->getBody0(), pt.m_index0);
            const ColliderRecord* r1 = PhysicsWorld::ColliderAt(m->getBody1(), pt.m_index1);
            if (!r0 || !r1 || r0 == r1) continue;
            const bool trigger = r0->trigger || r1->trigger;
            // Triggers count from the first overlap; solids from a hair's breadth apart.
            if (pt.getDistance() > (trigger ? 0.0f : kContactOffset)) continue;
            // The lower serial becomes side a whatever order Bullet uses: with serials 9 and 4,
            // the collider with 4 is a and swapped depends on which came first.
            const bool swapped = r0->serial > r1->serial;
            const ColliderRecord* a = swapped ? r1 : r0;
            const ColliderRecord* b = swapped ? r0 : r1;
            // A manifold's points mostly belong to one pair: one run for them all.
            if (!touches.empty()) {
                Touch& last = touches.back();
                // A run grows only by the very next point. If points 0, 1 and 3 qualify but 2 is
                // too far apart, the result is a run of two from 0 and a run of one from 3, so a
                // run never covers a rejected point.
                if (last.manifold == m && last.point + last.count == j && last.a == a &&
                    last.b == b && last.swapped == swapped) {
                    ++last.count;
                    continue;
                }
            }
            Touch t;
            t.a = a;
            t.b = b;
            t.lo = a->serial;
            t.hi = b->serial;
            t.manifold = m;
            t.point = j;
            t.count = 1;
            t.order = static_cast<std::uint32_t>(touches.size());
            t.trigger = trigger;
            t.swapped = swapped;
            touches.push_back(t);
        }
    }
    // In pair order, and in collection order within a pair, as a stable sort
    // would give; the collection order is the tie-break, so a plain sort is
    // enough.
    std::sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) {
        if (x.lo != y.lo) return x.lo < y.lo;
        if (x.hi != y.hi) return x.hi < y.hi;
        return x.order < y.order;
    });

    events.clear();
    std::vector<Pair>& next = nextPairs;
    next.clear();
    // Both lists are in key order, so one pass merges them. With old pairs (1,4) and (2,3) and
    // touches (1,4) and (2,5), the first goes on, (2,3) is retired and (2,5) begins.
    std::size_t old = 0;
    // The pairs left behind are dropped after this pass.
    auto retire = [&](Pair& p) {
        // Solid pairs end silently, and a trigger pair whose enter was never raised gets no exit.
        if (p.trigger && p.entered) events.push_back({EventKind::TriggerExit, std::move(p), {}});
    };
    for (std::size_t i = 0; i < touches.size();) {
        const Touch& first = touches[i];
        std::size_t end = i;
        while (end < touches.size() && touches[end].lo == first.lo && touches[end].hi == first.hi)
            ++end;
        while (old < pairs.size() && KeyLess(pairs[old].lo, pairs[old].hi, first.lo, first.hi))
            retire(pairs[old++]);
        // A pair that switched between solid and trigger counts as a new one: the old pair is
        // retired and the touch starts over.
        const bool known = old < pairs.size() && pairs[old].lo == first.lo &&
                           pairs[old].hi == first.hi && pairs[old].trigger == first.trigger;
        if (old < pairs.size() && pairs[old].lo == first.lo && pairs[old].hi == first.hi) {
            if (!known) retire(pairs[old]);
            ++old;
        }
        if (known) {
            Pair& p = pairs[old - 1];
            Follow(p.a, *first.a);
            Follow(p.b, *first.b);
            // entered is set by Deliver, so a pair whose enter event was not raised gets an enter
            // again rather than a stay. Solid pairs that go on raise nothing.
            if (p.trigger)
                events.push_back(
                    {p.entered ? EventKind::TriggerStay : EventKind::TriggerEnter, p, {}});
            next.push_back(std::move(p));
        } else {
            Pair p;
            p.lo = first.lo;
            p.hi = first.hi;
            p.a = SideOf(*first.a);
            p.b = SideOf(*first.b);
            p.trigger = first.trigger;
            Event e{p.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, p, {}};
            if (!p.trigger)
                for (std::size_t k = i; k < end; ++k) {
                    const Touch& t = touches[k];
                    for (int point = t.point; point < t.point + t.count; ++point) {
                        const btManifoldPoint& pt = t.manifold->getContactPoint(point);
                        ContactPoint cp;
                        cp.point = FromBullet(
                            (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                        // The manifold's normal points from its second object to its first.
                        const Vector3 normalOnB = FromBullet(pt.m_normalWorldOnB);
                        // Negating for a swapped pair makes the normal point towards side a in
                        // both cases.
                        cp.normal = t.swapped ? -normalOnB : normalOnB;
                        cp.separation = pt.getDistance();
                        cp.thisCollider = first.a->collider;
                        cp.otherCollider = first.b->collider;
                        e.contacts.push_back(cp);
                    }
                }
            events.push_back(std::move(e));
            next.push_back(p);
        }
        i = end;
    }
    while (old < pairs.size()) retire(pairs[old++]);
    pairs.swap(next);
}

void ContactTracker::Deliver() {
    // Callbacks may make a pair part (Forget), never collect again: the list
    // is not touched while it is raised.
    delivering.swap(events);
    events.clear();
    for (const Event& e : delivering) {
        const bool exit = e.kind == EventKind::TriggerExit;
        for (int side = 0; side < 2; ++side) {
            // Earlier callbacks may have parted the pair (a collider disabled).
            if (!exit) {
                // Exits skip this lookup because Collect has already dropped their pairs. The rest
                // look again for each side, as the first side's hooks may have called Forget.
                Pair* current = Find(e.pair.lo, e.pair.hi);
                if (!current) break;
                // Set before the hooks run: if one of them takes a collider out of the world,
                // Forget sees an entered pair and raises its exit.
                current->entered = true;
            }
            if (side == 0)
                DeliverTo(e.pair.a, e.pair.b, e.kind, e.contacts, false);
            else
                DeliverTo(e.pair.b, e.pair.a, e.kind, e.contacts, true);
        }
    }
    delivering.clear();
}

// Pairs are erased before any exit is raised, and the exits use copies, because a hook may call
// Forget again and change the list. Only the side that stays is told.
void ContactTracker::Forget(std::uint64_t serial) {
    std::vector<Pair> parted;
    std::erase_if(pairs, [&](const Pair& p) {
        if (p.lo != serial && p.hi != serial) return false;
        if (p.trigger && p.entered) parted.push_back(p);
        return true;
    });
    for (const Pair& p : parted) {
        if (p.lo == serial)
            DeliverTo(p.b, p.a, EventKind::TriggerExit, {}, false);
        else
            DeliverTo(p.a, p.b, EventKind::TriggerExit, {}, false);
    }
}

void ContactTracker::Clear() {
    pairs.clear();
    events.clear();
    delivering.clear();
    touches.clear();
}

// Tells one side about the other. Hooks run on the collider's own object and, when different, on
// the object of the body carrying it; if either collider is already destroyed nobody is told.
void ContactTracker::DeliverTo(const Side& side, const Side& other, EventKind kind,
                               const std::vector<ContactPoint>& contacts, bool flip) {
    Collider* self = side.collider.Get();
    Collider* otherCollider = other.collider.Get();
    if (!self || !otherCollider) return;
    GameObject* targets[2] = {&self->gameObject(), nullptr};
    if (Rigidbody* body = side.body.Get(); body && &body->gameObject() != targets[0])
        targets[1] = &body->gameObject();

    Collision collision;
    if (kind == EventKind::CollisionEnter) {
        collision.collider = otherCollider;
        collision.rigidbody = other.body.Get();
        collision.gameObject =
            collision.rigidbody ? &collision.rigidbody->gameObject() : &otherCollider->gameObject();
        // Other minus own, as seen from this side: moving at 3 along x into something at rest
        // gives -3.
        collision.relativeVelocity = other.velocity - side.velocity;
        collision.contacts = contacts;
        if (flip)
            for (ContactPoint& cp : collision.contacts) {
                cp.normal = -cp.normal;
                std::swap(cp.thisCollider, cp.otherCollider);
            }
    }

    for (GameObject* target : targets) {
        if (!target || !target->IsAlive() || !target->ActiveInHierarchy()) continue;
        // The hooks may change the object's list; a component they destroy
        // stays allocated until the frame ends, and reads as dead.
        constexpr std::size_t kOnStack = 16;
        std::array<Component*, kOnStack> onStack;
        std::vector<Component*> onHeap;
        const std::size_t count = target->ComponentCount();
        Component** components = onStack.data();
        if (count > kOnStack) {
            onHeap.resize(count);
            components = onHeap.data();
        }
        // The list is copied first, so a component added by a hook is not called for this event.
        for (std::size_t i = 0; i < count; ++i) components[i] = target->ComponentAt(i);
        for (std::size_t i = 0; i < count; ++i) {
            Component* c = components[i];
            // Read again before each component, since the hook before it may have destroyed the
            // other collider.
            otherCollider = other.collider.Get();
            if (!c->IsAlive() || !otherCollider) continue;
            try {
                switch (kind) {
                    case EventKind::CollisionEnter:
                        c->OnCollisionEnter(collision);
                        break;
                    case EventKind::TriggerEnter:
                        c->OnTriggerEnter(*otherCollider);
                        break;
                    case EventKind::TriggerStay:
                        c->OnTriggerStay(*otherCollider);
                        break;
                    case EventKind::TriggerExit:
                        c->OnTriggerExit(*otherCollider);
                        break;
                }
            } catch (const std::exception& e) {
                // A throwing hook is reported and the remaining components still get their call.
                Engine::ReportHookFailure(c, HookName(static_cast<int>(kind)), e.what());
            } catch (...) {
                Engine::ReportHookFailure(c, HookName(static_cast<int>(kind)), "unknown exception");
            }
        }
    }
}

}  // namespace Platform::PhysicsDetail
