// Joints and ropes: made once both ends are in the world, dropped when an
// end leaves, broken when they hold too hard.
#include <BulletSoftBody/btSoftBodyHelpers.h>

#include <algorithm>
#include <cmath>

#include "platform/log/Log.hpp"
#include "platform/physics/IJointBreakHandler.hpp"
#include "platform/physics/Joint.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/Rope.hpp"
#include "platform/physics/detail/BulletMath.hpp"
#include "platform/physics/detail/PhysicsWorld.hpp"
#include "platform/scene/Engine.hpp"

namespace Platform::PhysicsDetail {

namespace {

// `segments` + 1 points from `from` to `to` along a sine-shaped bow toward
// `up`, as long as `length` (straight when that is no longer than the gap).
std::vector<btVector3> BowedArc(const btVector3& from, const btVector3& to, int segments,
                                float length, const btVector3& up) {
    // Subtracting the part of `up` that lies along the chord leaves a direction square to it, so
    // the bow never shifts points along the span. The floor on the squared length avoids a
    // division by zero when both ends coincide; `up` is then used as it is.
    const btVector3 chord = to - from;
    btVector3 side = up - chord * (up.dot(chord) / std::max(chord.length2(), btScalar(1e-12)));
    // A chord parallel to `up` leaves nothing to bow along, and normalizing that would blow up, so
    // any perpendicular will do.
    if (side.length2() < 1e-8f) {
        btVector3 other;
        btPlaneSpace1(chord, side, other);
    }
    side.normalize();
    auto points = [&](float amplitude) {
        std::vector<btVector3> out;
        for (int i = 0; i <= segments; ++i) {
            const float t = static_cast<float>(i) / segments;
            // The sine is zero at t = 0 and t = 1, so whatever the amplitude, the end points stay
            // on `from` and `to` up to rounding.
            out.push_back(from + chord * t + side * (amplitude * std::sin(SIMD_PI * t)));
        }
        return out;
    };
    auto lengthOf = [](const std::vector<btVector3>& p) {
        float sum = 0;
        for (std::size_t i = 0; i + 1 < p.size(); ++i) sum += p[i].distance(p[i + 1]);
        return sum;
    };
    if (length <= chord.length() * 1.0001f) return points(0);
    // This holds from two segments up: some inner point then rises to at least 0.86 of the
    // amplitude, and the way there and back exceeds `length`. With a single segment there is no
    // inner point and no amplitude would lengthen it.
    float low = 0, high = length;  // an arc this deep is always long enough
    // Bisection on the amplitude, since the polyline's length grows with it. Returning `high`
    // gives the side that was found long enough, so the arc does not come out shorter than asked.
    for (int i = 0; i < 40; ++i) {
        const float mid = (low + high) / 2;
        (lengthOf(points(mid)) < length ? low : high) = mid;
    }
    return points(high);
}

// A body a joint or rope names, unless it names one that has been destroyed
// since it was last seen (the pointer is then left alone).
template <class Seen>
bool Resolve(Rigidbody* named, Rigidbody*& seen, Seen& seenRef) {
    // Naming nobody is a valid answer, not a destroyed body, and it forgets the last one seen.
    if (!named) {
        seen = nullptr;
        seenRef = {};
        return true;
    }
    // For an unchanged pointer only the address is compared and the Ref tells whether the object
    // still lives, so a stale pointer is not followed.
    if (named == seen) return static_cast<bool>(seenRef);
    seen = named;
    seenRef = Ref<Rigidbody>(named);
    return true;
}

}  // namespace

// ---- joints -------------------------------------------------------------

void PhysicsWorld::SyncJoints() {
    const float dt = FixedDelta();
    for (auto& owned : joints) {
        JointRecord& r = *owned;
        Joint& joint = *r.joint;
        if (joint.broken) continue;
        // Looked up again at every sync, so a Rigidbody added, removed or replaced on the object
        // is noticed here.
        BodyRecord* own = RecordOf(joint.gameObject().GetComponent<Rigidbody>());
        if (!own) {
            DropJoint(r);
            if (!r.warnedNoBody)
                Log::Warning(joint.Describe() + " needs a Rigidbody on its object to act");
            r.warnedNoBody = true;
            continue;
        }
        BodyRecord* connected = nullptr;
        if (!Resolve(joint.connectedBody, r.seenConnected, r.seenConnectedRef)) {
            DropJoint(r);  // the connected body was destroyed
            continue;
        }
        // With no connected body named, `connected` stays null and BuildJoint holds the joint to
        // Bullet's fixed body, that is, to the world.
        if (joint.connectedBody) {
            connected = RecordOf(joint.connectedBody);
            // The joint is only dropped, not marked broken, so it is built at a later sync once
            // the other body has a record and differs from its own.
            if (!connected || connected == own) {
                DropJoint(r);
                continue;
            }
        }
        if (r.solver && (r.own != own || r.connected != connected)) DropJoint(r);
        if (!r.solver) {
            r.own = own;
            r.connected = connected;
            BuildJoint(r);
        }
        // When Update returns false, the solver is made anew from the bodies' present poses.
        // DropJoint clears both ends, so they have to be set again before BuildJoint reads them.
        if (!r.solver->Update(joint)) {
            DropJoint(r);
            r.own = own;
            r.connected = connected;
            BuildJoint(r);
            r.solver->Update(joint);
        }
        // Bullet compares the impulse of one step, not a force, so the limit is scaled by the
        // step: a breakForce of 500 with a step of 0.02 gives a threshold of 10. Only the first
        // constraint carries it, which is the one CollectBrokenJoints looks at.
        const float force = joint.breakForce;
        r.solver->Constraints().front()->setBreakingImpulseThreshold(
            std::isinf(force) ? SIMD_INFINITY : std::max(force, 0.0f) * dt);
        // A limit of zero or less gives way at once, without waiting for a step to load the joint.
        if (force <= 0) Break(r);
    }
}

void PhysicsWorld::BuildJoint(JointRecord& r) {
    const Joint& joint = *r.joint;
    JointFrames frames;
    frames.a = r.own->body.get();
    frames.b = r.connected ? r.connected->body.get() : &btTypedConstraint::getFixedBody();
    const Vector3 scale = joint.transform().LossyScale();
    // Bullet's body transforms carry no scale, so the anchor is scaled here to land where it
    // appears on the object.
    frames.frameA = btTransform(btQuaternion::getIdentity(), ToBullet(joint.anchor * scale));
    const btTransform worldFrame = frames.a->getWorldTransform() * frames.frameA;
    // The same world frame seen from the other body, so the two frames coincide when the joint is
    // made and it starts without a jerk. Unrotated, with A at x = 2, an anchor at 1 and B at x =
    // 5, the world frame is at 3 and frameB at -2.
    frames.frameB = frames.b->getWorldTransform().inverse() * worldFrame;
    r.solver = joint.CreateSolver(frames);
    for (btTypedConstraint* c : r.solver->Constraints())
        dynamics->addConstraint(c, !joint.enableCollision);
    // A sleeping body would not respond to the new constraint until something else woke it.
    frames.a->activate(true);
    frames.b->activate(true);
}

// Does nothing to Bullet when there is no solver, so callers need not check. The world keeps plain
// pointers to the constraints, which must be taken out before the solver that owns them is freed;
// both bodies must still exist, since they are woken here.
void PhysicsWorld::DropJoint(JointRecord& r) {
    if (r.solver) {
        for (btTypedConstraint* c : r.solver->Constraints()) {
            dynamics->removeConstraint(c);
            c->getRigidBodyA().activate(true);
            c->getRigidBodyB().activate(true);
        }
        r.solver.reset();
    }
    r.own = nullptr;
    r.connected = nullptr;
}

// Marking the joint broken keeps SyncJoints from building it again. Handlers are not called here,
// because callers are still looping over `joints`; the break waits in the queue for
// DeliverJointBreaks.
void PhysicsWorld::Break(JointRecord& r) {
    DropJoint(r);
    r.joint->broken = true;
    brokenJoints.push_back({Ref<Joint>(r.joint), r.joint->breakForce});
}

// Bullet disables a constraint whose impulse reached its threshold, and that is the sign read
// here. Break leaves the `joints` vector itself unchanged, so the loop stays valid.
void PhysicsWorld::CollectBrokenJoints() {
    for (auto& r : joints)
        if (r->solver && !r->solver->Constraints().front()->isEnabled()) Break(*r);
}

void PhysicsWorld::DeliverJointBreaks() {
    // The queue is emptied before any handler runs, so a break queued by a handler's own actions
    // waits for the next delivery instead of growing the list being walked.
    auto broken = std::move(brokenJoints);
    brokenJoints.clear();
    for (const BrokenJoint& b : broken) {
        Joint* joint = b.joint.Get();
        if (!joint) continue;
        GameObject& object = joint->gameObject();
        // A handler may add or destroy components, so the list is copied first and held through
        // Refs.
        std::vector<Ref<Component>> components;
        for (std::size_t i = 0; i < object.ComponentCount(); ++i)
            components.emplace_back(object.ComponentAt(i));
        for (const Ref<Component>& ref : components) {
            Component* c = ref.Get();
            auto* handler = dynamic_cast<IJointBreakHandler*>(c);
            // The joint is checked again before each call, since an earlier handler may have
            // destroyed it. A component that is gone yields null from the cast and is skipped.
            if (!handler || !b.joint) continue;
            try {
                handler->OnJointBreak(*joint, b.breakForce);
            } catch (const std::exception& e) {
                Engine::ReportHookFailure(c, "OnJointBreak", e.what());
            }
        }
        // The joint is destroyed only after the last handler, as each of them is passed a
        // reference to it.
        if (b.joint) engine.Destroy(joint);
    }
}

// ---- ropes --------------------------------------------------------------

void PhysicsWorld::SyncRopes() {
    for (auto& owned : ropes) {
        RopeRecord& r = *owned;
        const Rope& rope = *r.rope;
        const std::size_t count = rope.attachments.size();
        r.seenTargets.resize(count, nullptr);
        r.seenTargetRefs.resize(count);
        std::vector<BodyRecord*> targets(count, nullptr);
        // A rope is first built only when every attachment has a body with a record; a single
        // missing one postpones the whole rope.
        bool ready = count >= 2;
        for (std::size_t i = 0; i < count; ++i) {
            Rigidbody* named = rope.attachments[i].target;
            if (Resolve(named, r.seenTargets[i], r.seenTargetRefs[i])) targets[i] = RecordOf(named);
            ready = ready && targets[i];
        }
        if (!r.soft) {
            if (count < 2 && !r.warned) {
                Log::Warning(rope.Describe() + " needs two attachments or more to be simulated");
                r.warned = true;
            }
            if (ready) BuildRope(r);
            continue;
        }
        // A body that left and came back is tied again where the rope now is.
        bool retied = false;
        // Anchors keep the nodes they got when the rope was built, so both counts bound the loop:
        // the attachment list may have changed length since.
        for (std::size_t i = 0; i < r.anchors.size() && i < count; ++i) {
            RopeAnchor& a = r.anchors[i];
            if (a.body || !targets[i]) continue;
            a.body = targets[i];
            r.soft->setMass(a.node, 0);
            r.soft->m_collisionDisabledObjects.push_back(a.body->body.get());
            retied = true;
        }
        // setMass makes Bullet want to refresh its constants, which would take the present stretch
        // as the new rest length; KeepRestLengths prevents that.
        if (retied) {
            KeepRestLengths(r);
            TieSpans(r);
        }
        PinEnds(r);
    }
}

void PhysicsWorld::PinEnds(RopeRecord& r) {
    // The tied points are massless: the chain cannot drag them off their
    // bodies, and the bodies feel the rope through its tethers.
    for (const RopeAnchor& a : r.anchors) {
        if (!a.body) continue;
        const btRigidBody& body = *a.body->body;
        btSoftBody::Node& node = r.soft->m_nodes[a.node];
        // Position and previous position are set alike so that the jump is not taken for motion.
        // The velocity is that of the point on the body, spin included, and the call expects the
        // offset from the body's origin in world axes.
        const btVector3 at = body.getWorldTransform() * a.localPivot;
        node.m_x = at;
        node.m_q = at;
        node.m_v = body.getVelocityInLocalPoint(at - body.getWorldTransform().getOrigin());
    }
}

void PhysicsWorld::UntieRope(RopeRecord& r, const BodyRecord* body) {
    // Has to come first: it finds the tethers by the anchors' bodies, which the loop below sets to
    // null.
    UntieSpans(r, body);
    bool untied = false;
    for (RopeAnchor& a : r.anchors) {
        if (a.body != body) continue;
        // Takes out one entry per anchor, matching the one added per anchor, so a body tied at two
        // points is fully cleared.
        r.soft->m_collisionDisabledObjects.remove(body->body.get());
        r.soft->setMass(a.node, r.nodeMass);  // a loose end
        a.body = nullptr;
        untied = true;
    }
    if (untied) KeepRestLengths(r);
}

// Expects at least two attachments, each with a body in the world, which SyncRopes checks before
// calling.
void PhysicsWorld::BuildRope(RopeRecord& r) {
    const Rope& rope = *r.rope;
    const std::size_t count = rope.attachments.size();
    std::vector<btVector3> ends;
    std::vector<btVector3> pivots;
    std::vector<BodyRecord*> bodiesTied;
    for (const RopeAttachment& a : rope.attachments) {
        BodyRecord* b = RecordOf(a.target);
        const btVector3 pivot = ToBullet(a.anchor * a.target->transform().LossyScale());
        pivots.push_back(pivot);
        bodiesTied.push_back(b);
        ends.push_back(b->body->getWorldTransform() * pivot);
    }
    // Segments shared among the spans by length.
    const std::size_t spans = count - 1;
    std::vector<float> lengths(spans);
    float total = 0;
    for (std::size_t s = 0; s < spans; ++s) total += lengths[s] = ends[s].distance(ends[s + 1]);
    // At least two per span, so every segment has a loose end to move.
    const int least = 2 * static_cast<int>(spans);
    const int wanted = std::max(rope.segments, least);
    std::vector<int> perSpan(spans, 2);
    int given = least;
    // Segments beyond the two per span are shared by length and rounded down, and the last span
    // takes the remainder. For 10 segments over spans of 3 and 1, the 6 extra give 4 and 1, making
    // 6 and 3, and the last rises to 4. If all ends coincide, the last span gets every extra one.
    for (std::size_t s = 0; s < spans && total > 0; ++s) {
        const int extra = static_cast<int>(std::floor((wanted - least) * lengths[s] / total));
        perSpan[s] += extra;
        given += extra;
    }
    perSpan.back() += wanted - given;

    // Each span gets its share of the rest length by its length now. A slack
    // span starts as an arc of that length bowed upward, where levels are
    // open, and drops from there: a chain laid out squeezed would kick its ends
    // loose, and one sagging at once could start inside the floor.
    const float restTotal = rope.restLength > 0 ? rope.restLength : total;
    const btVector3 up =
        gravity == Vector3(0) ? btVector3(0, 1, 0) : -ToBullet(Normalized(gravity));
    std::vector<btVector3> nodes;
    std::vector<int> attachmentNodes;
    std::vector<float> rest;
    for (std::size_t s = 0; s < spans; ++s) {
        const float share = total > 0 ? restTotal * lengths[s] / total : restTotal / spans;
        const std::vector<btVector3> arc = BowedArc(ends[s], ends[s + 1], perSpan[s], share, up);
        attachmentNodes.push_back(static_cast<int>(nodes.size()));
        // The span's last point is left out because it is the first of the next; the final end is
        // added after the loop.
        for (int i = 0; i < perSpan[s]; ++i) {
            nodes.push_back(arc[static_cast<std::size_t>(i)]);
            // A span shorter than the gap starts stretched and pulls its ends together.
            const float segment =
                arc[static_cast<std::size_t>(i)].distance(arc[static_cast<std::size_t>(i) + 1]);
            // For a gap of 4 with a share of 3 over 6 segments, the points lie 0.67 apart but each
            // link rests at 0.5, so it pulls.
            rest.push_back(share < lengths[s] ? share / perSpan[s] : segment);
        }
    }
    attachmentNodes.push_back(static_cast<int>(nodes.size()));
    nodes.push_back(ends.back());
    // The rope's mass is spread over the loose points only: 10 segments over two spans make 11
    // points, 3 of them tied, so a mass of 1 gives 0.125 each.
    const std::size_t loose = nodes.size() - count;
    r.nodeMass = std::max(rope.mass, 1e-3f) / static_cast<float>(std::max<std::size_t>(loose, 1));
    std::vector<btScalar> masses(nodes.size(), r.nodeMass);
    for (const int n : attachmentNodes) masses[static_cast<std::size_t>(n)] = 0;

    auto soft = std::make_unique<btSoftBody>(
        &dynamics->getWorldInfo(), static_cast<int>(nodes.size()), nodes.data(), masses.data());
    // Links are added in node order, so link i joins nodes i and i + 1 and matches entry i of
    // restLengths. KeepRestLengths and the span sums below rely on it.
    for (int i = 0; i + 1 < static_cast<int>(nodes.size()); ++i) soft->appendLink(i, i + 1);
    soft->m_materials[0]->m_kLST = std::clamp(rope.stiffness, 0.01f, 1.0f);
    soft->m_cfg.piterations = 8;
    soft->m_cfg.kDP = 0.01f;  // a little damping keeps a slack rope from swinging forever
    soft->getCollisionShape()->setMargin(0.03f);
    r.restLengths = rest;
    soft->setUserIndex(static_cast<int>(ObjectKind::Rope));
    soft->setUserPointer(&r);
    r.anchors.clear();
    for (std::size_t i = 0; i < count; ++i) {
        r.anchors.push_back({attachmentNodes[i], bodiesTied[i], pivots[i]});
        // The rope lies against what it ties; it need not push it away.
        soft->m_collisionDisabledObjects.push_back(bodiesTied[i]->body.get());
    }
    r.spanLengths.assign(spans, 0);
    for (std::size_t s = 0; s < spans; ++s)
        for (int link = attachmentNodes[s]; link < attachmentNodes[s + 1]; ++link)
            r.spanLengths[s] += r.restLengths[static_cast<std::size_t>(link)];
    dynamics->addSoftBody(soft.get());
    r.soft = std::move(soft);
    KeepRestLengths(r);
    TieSpans(r);
}

void PhysicsWorld::KeepRestLengths(RopeRecord& r) {
    // Bullet recomputes rest lengths from the current shape whenever its
    // constants are refreshed; do that now, then put ours back.
    btSoftBody& soft = *r.soft;
    soft.updateConstants();
    for (int i = 0; i < soft.m_links.size(); ++i) {
        btSoftBody::Link& link = soft.m_links[i];
        link.m_rl = r.restLengths[static_cast<std::size_t>(i)];
        link.m_c1 = link.m_rl * link.m_rl;
    }
    // Left set, this flag would make Bullet recompute the constants at its next step and overwrite
    // the lengths just restored. Hence this method must follow every setMass on a rope in use.
    soft.m_bUpdateRtCst = false;
}

void PhysicsWorld::TieSpans(RopeRecord& r) {
    r.tethers.resize(r.spanLengths.size());
    for (std::size_t s = 0; s < r.spanLengths.size(); ++s) {
        const RopeAnchor& a = r.anchors[s];
        const RopeAnchor& b = r.anchors[s + 1];
        // Spans already tied are left alone, so this can be called again after any retie. A span
        // with a loose end has nothing to hold, and one with both ends on the same body has no
        // pair to constrain.
        if (r.tethers[s] || !a.body || !b.body || a.body == b.body) continue;
        r.tethers[s] = std::make_unique<RopeTether>(*a.body->body, *b.body->body, a.localPivot,
                                                    b.localPivot, r.spanLengths[s]);
        // Passing false leaves collisions between the two tied bodies on.
        dynamics->addConstraint(r.tethers[s].get(), false);
    }
}

void PhysicsWorld::UntieSpans(RopeRecord& r, const BodyRecord* body) {
    for (std::size_t s = 0; s < r.tethers.size(); ++s) {
        if (!r.tethers[s]) continue;
        // A null `body` means every span; otherwise only those with an end on it. The emptied
        // slots stay in the vector, so indices still match the spans and TieSpans can fill them
        // again.
        if (body && r.anchors[s].body != body && r.anchors[s + 1].body != body) continue;
        dynamics->removeConstraint(r.tethers[s].get());
        r.tethers[s].reset();
    }
}

void PhysicsWorld::DropRope(RopeRecord& r) {
    // Tethers go first, while the anchors they are matched with still exist. With `soft` null
    // afterwards, SyncRopes builds the rope afresh once all its targets are ready.
    UntieSpans(r, nullptr);
    r.tethers.clear();
    if (!r.soft) return;
    dynamics->removeSoftBody(r.soft.get());
    r.soft.reset();
    r.anchors.clear();
}

}  // namespace Platform::PhysicsDetail
