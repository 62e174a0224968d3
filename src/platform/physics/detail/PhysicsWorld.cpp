/*
 * Owns the Bullet world and keeps it in line with the engine's colliders, bodies, joints and
 * ropes. Add and Remove link each component to a record held here; adding a collider, joint or
 * rope only registers it and sets a dirty flag. Step calls Sync, applies drag, runs Bullet once,
 * writes poses back to the transforms and only afterwards raises contact and joint callbacks.
 * Records are referred to by raw pointers from components, Bullet objects and each other, so a
 * removal has to cut these links before the record is erased.
 */
#include "platform/physics/detail/PhysicsWorld.hpp"

#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/Joint.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/Rope.hpp"
#include "platform/physics/detail/BulletMath.hpp"
#include "platform/scene/Engine.hpp"

namespace Platform::PhysicsDetail {

namespace {

template <class Records, class Item>
void EraseRecord(Records& records, const Item* record) {
    std::erase_if(records, [record](const auto& r) { return r.get() == record; });
}

// Bullet fills its pools of contact manifolds and pair algorithms in full
// when the world is made, thousands of each by default: a level's start paid
// for memory it never used. A level keeps a few dozen pairs in contact; past
// the pools Bullet allocates each one on its own, with the same results.
constexpr int kManifoldPool = 256;
constexpr int kAlgorithmPool = 256;

btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kManifoldPool;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kAlgorithmPool;
    return info;
}

}  // namespace

PhysicsWorld& WorldOf(Engine& engine) {
    return engine.Physics();
}

PhysicsWorld& CurrentWorld() {
    return WorldOf(Engine::Get());
}

PhysicsWorld::PhysicsWorld(Engine& engine) : engine(engine), filter(*this) {
    configuration = std::make_unique<btSoftBodyRigidBodyCollisionConfiguration>(PoolSizes());
    dispatcher = std::make_unique<TriggerPairDispatcher>(configuration.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics = std::make_unique<btSoftRigidDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                          solver.get(), configuration.get());
    // Set before any object is added, so that no pair is cached without passing the filter.
    dynamics->getPairCache()->setOverlapFilterCallback(&filter);
    // Static objects are refreshed one by one when they move.
    dynamics->setForceUpdateAllAabbs(false);
    btSoftBodyWorldInfo& info = dynamics->getWorldInfo();
    info.m_dispatcher = dispatcher.get();
    info.m_broadphase = broadphase.get();
    info.m_sparsesdf.Initialize();
    SetGravity(gravity);
    InstallMaterialCallback();
    engine.OnFixedStep += Listener<>(this, "PhysicsStep", [this] { Step(); });
}

// The step listener goes first, and contacts are cleared so that no exits are raised during
// teardown. Ropes and joints are dropped before the bodies they hold on to, and every component
// loses its pointers here because it may outlive the world.
PhysicsWorld::~PhysicsWorld() {
    engine.OnFixedStep.RemoveOwner(this);
    contacts.Clear();
    for (auto& r : ropes) {
        DropRope(*r);
        r->rope->world = nullptr;
        r->rope->record = nullptr;
    }
    for (auto& j : joints) {
        DropJoint(*j);
        j->joint->world = nullptr;
        j->joint->record = nullptr;
    }
    for (auto& c : colliders) {
        if (c->object) dynamics->removeCollisionObject(c->object.get());
        c->collider->world = nullptr;
        c->collider->record = nullptr;
    }
    for (auto& b : bodies) {
        dynamics->removeRigidBody(b->body.get());
        b->rigidbody->world = nullptr;
        b->rigidbody->record = nullptr;
    }
    ropes.clear();
    joints.clear();
    bodies.clear();  // before the colliders: compounds point at their shapes
    colliders.clear();
    retiredShapes.clear();
    dynamics.reset();
}

float PhysicsWorld::FixedDelta() const {
    return engine.Clock().fixedDeltaTime;
}

// ---- registration -------------------------------------------------------

void PhysicsWorld::Add(Collider& collider) {
    // Adding twice does nothing. No shape or Bullet object is made here; the dirty flag leaves
    // that for later.
    if (collider.record) return;
    auto record = std::make_unique<ColliderRecord>();
    record->collider = &collider;
    // One counter serves colliders, bodies, joints and ropes, so serials follow the order of
    // registration, and the contact pairs are sorted by them.
    record->serial = nextSerial++;
    collider.world = this;
    collider.record = record.get();
    colliders.push_back(std::move(record));
    dirty = true;
}

void PhysicsWorld::Remove(Collider& collider) {
    ColliderRecord* record = collider.record;
    if (!record) return;
    BodyRecord* body = record->StandsAlone() ? nullptr : record->body;
    if (record->placed) Unplace(*record);
    // Its shape goes with the record, so the compound must let go of it now.
    if (body) RebuildCompound(*body);
    // Copied because the record is gone by the time Forget needs it.
    const std::uint64_t serial = record->serial;
    if (record->shape) RetireShape(std::move(record->shape));
    collider.world = nullptr;
    collider.record = nullptr;
    EraseRecord(colliders, record);
    FreeRetiredShapes();
    dirty = true;
    // Last, as the colliders that stay may do anything in their callbacks.
    contacts.Forget(serial);
}

void PhysicsWorld::Add(Rigidbody& rigidbody) {
    if (rigidbody.record) return;
    auto record = std::make_unique<BodyRecord>();
    BodyRecord& r = *record;
    r.rigidbody = &rigidbody;
    r.serial = nextSerial++;
    // Mass 1 and this inertia are placeholders; ApplySettings puts in the real values below. With
    // no motion state, the pose is set and read on the body directly.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &emptyShape, btVector3(1, 1, 1));
    r.body = std::make_unique<btRigidBody>(info);
    r.body->setUserIndex(static_cast<int>(ObjectKind::Body));
    // The record is on the heap, so this pointer holds even when the list of bodies grows.
    r.body->setUserPointer(&r);
    r.body->setCollisionFlags(r.body->getCollisionFlags() |
                              btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    r.body->setSleepingThresholds(0.1f, 0.1f);
    const Transform& t = rigidbody.transform();
    r.seenPosition = t.Position();
    r.seenRotation = t.Rotation();
    r.writtenPose = ToBullet(r.seenPosition, r.seenRotation);
    r.body->setCenterOfMassTransform(r.writtenPose);
    r.layer = rigidbody.gameObject().Layer();
    // Must come before addRigidBody, which looks at the body's flags to choose its filter group
    // and whether to give it the world's gravity, and before ApplyVelocity, which multiplies by
    // the axis factors set here.
    ApplySettings(r);
    if (!rigidbody.kinematic) ApplyVelocity(r, rigidbody.velocity, rigidbody.angularVelocity);
    dynamics->addRigidBody(r.body.get());
    rigidbody.world = this;
    rigidbody.record = &r;
    bodies.push_back(std::move(record));
    // WriteBack rebuilds this list only when its size differs from that of bodies; one body
    // removed and another added would keep the size and leave a dead pointer in it.
    writeOrder.clear();
    RefreshBodyOn(rigidbody.gameObject());
    dirty = true;
}

void PhysicsWorld::Remove(Rigidbody& rigidbody) {
    BodyRecord* record = rigidbody.record;
    if (!record) return;
    // Kept on the component, from which Add takes the starting velocity of a body that is not
    // kinematic.
    rigidbody.velocity = FromBullet(record->body->getLinearVelocity());
    rigidbody.angularVelocity = FromBullet(record->body->getAngularVelocity());
    // Bullet constraints point at their bodies, so joints and rope ties are undone while the body
    // still exists.
    for (auto& j : joints)
        if (j->own == record || j->connected == record) DropJoint(*j);
    for (auto& r : ropes)
        if (r->soft) UntieRope(*r, record);
    // Its colliders are placed again at the next sync: on a parent body, or static.
    for (auto& c : colliders) {
        if (c->body != record) continue;
        if (c->StandsAlone()) {
            Unplace(*c);
        } else {
            c->placed = false;
            c->body = nullptr;
        }
    }
    // Must precede the removal, which discards the manifolds that tell who was touching; a sleeper
    // resting on this body would otherwise hang in the air.
    WakeTouching(*record->body);
    dynamics->removeRigidBody(record->body.get());
    rigidbody.world = nullptr;
    rigidbody.record = nullptr;
    EraseRecord(bodies, record);
    writeOrder.clear();
    RefreshBodyOn(rigidbody.gameObject());
    dirty = true;
}

void PhysicsWorld::Add(Joint& joint) {
    if (joint.record) return;
    auto record = std::make_unique<JointRecord>();
    record->joint = &joint;
    record->serial = nextSerial++;
    joint.world = this;
    joint.record = record.get();
    joints.push_back(std::move(record));
    dirty = true;
}

void PhysicsWorld::Remove(Joint& joint) {
    JointRecord* record = joint.record;
    if (!record) return;
    DropJoint(*record);
    joint.world = nullptr;
    joint.record = nullptr;
    EraseRecord(joints, record);
}

void PhysicsWorld::Add(Rope& rope) {
    if (rope.record) return;
    auto record = std::make_unique<RopeRecord>();
    record->rope = &rope;
    record->serial = nextSerial++;
    rope.world = this;
    rope.record = record.get();
    ropes.push_back(std::move(record));
    dirty = true;
}

void PhysicsWorld::Remove(Rope& rope) {
    RopeRecord* record = rope.record;
    if (!record) return;
    DropRope(*record);
    rope.world = nullptr;
    rope.record = nullptr;
    EraseRecord(ropes, record);
}

// ---- body settings --------------------------------------------------------

void PhysicsWorld::ApplySettings(BodyRecord& record) {
    // A body made kinematic is put where its transform says at the next step.
    record.syncedAt = 0;
    const Rigidbody& rb = *record.rigidbody;
    btRigidBody& body = *record.body;
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT;
    const bool wasKinematic = (flags & btCollisionObject::CF_KINEMATIC_OBJECT) != 0;
    if (rb.kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setMassProps(0, btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
        UpdateMass(record);
        // A body coming back from kinematic wakes with no motion of its own: the velocity Bullet
        // derived from its moves is cleared rather than carried over.
        if (wasKinematic || body.getActivationState() == DISABLE_DEACTIVATION) {
            body.forceActivationState(ACTIVE_TAG);
            body.setDeactivationTime(0);
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
        }
    }
    // setMassProps marks a massless body static; a kinematic one is not.
    body.setCollisionFlags(flags);
    // Follows the mass, because Bullet stores gravity as a force, mass times acceleration. The
    // flag keeps later changes of world gravity from reaching a body that opted out.
    if (rb.useGravity) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBullet(gravity));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    body.setDamping(0, 0);  // drag is applied by the world, in its own form
    const std::uint32_t c = rb.constraints;
    // A frozen axis gets factor 0: with only FreezePositionY set, the linear factor is (1, 0, 1).
    auto free = [c](std::uint32_t bit) { return (c & bit) ? 0.0f : 1.0f; };
    body.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                   free(RigidbodyConstraints::FreezePositionY),
                                   free(RigidbodyConstraints::FreezePositionZ)));
    body.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                    free(RigidbodyConstraints::FreezeRotationY),
                                    free(RigidbodyConstraints::FreezeRotationZ)));
    body.updateInertiaTensor();
    // The filter's answer depends on whether a body is kinematic, so cached pairs must be found
    // anew. During Add there is no broadphase handle yet and nothing to refresh.
    if (wasKinematic != rb.kinematic && body.getBroadphaseHandle()) RefreshPairs(body);
}

void PhysicsWorld::ApplyVelocity(BodyRecord& record, const Vector3& linear,
                                 const Vector3& angular) {
    btRigidBody& body = *record.body;
    body.setLinearVelocity(ToBullet(linear) * body.getLinearFactor());
    body.setAngularVelocity(ToBullet(angular) * body.getAngularFactor());
    body.activate(true);
}

// Sets the mass and the inertia about the body's origin, treating the shapes as solids of one even
// density. Kinematic bodies keep the zero mass ApplySettings gave them.
void PhysicsWorld::UpdateMass(BodyRecord& record) {
    btRigidBody& body = *record.body;
    const Rigidbody& rb = *record.rigidbody;
    if (rb.kinematic) return;
    // Bullet takes mass 0 as immovable, so zero and negative values are raised to a tiny mass.
    const float mass = std::max(rb.mass, 1e-6f);
    auto volume = [](const ShapeGeometry& g) {
        constexpr float kPi = 3.14159265f;
        switch (g.kind) {
            case ColliderShapeKind::Box:
                return 8 * g.halfExtents.x * g.halfExtents.y * g.halfExtents.z;
            case ColliderShapeKind::Sphere:
                return 4.0f / 3.0f * kPi * g.radius * g.radius * g.radius;
            case ColliderShapeKind::Capsule:
                // A cylinder and two half spheres: radius 0.5 and half segment 0.5 give 3.1416 *
                // 0.25 * (1 + 0.667), about 1.31.
                return kPi * g.radius * g.radius * (2 * g.halfSegment + 4.0f / 3.0f * g.radius);
        }
        return 0.0f;
    };
    float total = 0;
    for (const ColliderRecord* c : record.solids) total += volume(c->geometry);
    btVector3 inertia(mass / 6, mass / 6, mass / 6);  // a unit cube's, when there is no shape
    if (total > 0) {
        // Each shape's share of the mass by volume, moved to the body's origin.
        btMatrix3x3 sum;
        sum.setValue(0, 0, 0, 0, 0, 0, 0, 0, 0);
        for (const ColliderRecord* c : record.solids) {
            // With mass 10 and volumes 1 and 3 the shares are 2.5 and 7.5.
            const float m = mass * volume(c->geometry) / total;
            btVector3 local;
            c->shape->calculateLocalInertia(m, local);
            const btMatrix3x3& r = c->localPose.getBasis();
            btMatrix3x3 diag;
            diag.setValue(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
            const btMatrix3x3 rotated = r * diag * r.transpose();
            const btVector3 d = c->localPose.getOrigin();
            const float dd = d.dot(d);
            btMatrix3x3 shift;
            // Parallel axis term: an offset d of (2, 0, 0) adds nothing about x and 4m about y and
            // z.
            shift.setValue(dd - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(),  //
                           -d.y() * d.x(), dd - d.y() * d.y(), -d.y() * d.z(),  //
                           -d.z() * d.x(), -d.z() * d.y(), dd - d.z() * d.z());
            for (int i = 0; i < 3; ++i) sum[i] += rotated[i] + shift[i] * m;
        }
        // Bullet takes the inertia as three values along the body's axes, so the products of
        // inertia are dropped.
        inertia = btVector3(sum[0][0], sum[1][1], sum[2][2]);
    }
    body.setMassProps(mass, inertia);
    body.updateInertiaTensor();
    if (rb.useGravity) body.setGravity(ToBullet(gravity));
}

// ---- the step -----------------------------------------------------------

void PhysicsWorld::Step() {
    const float dt = FixedDelta();
    Sync();
    ApplyDrag(dt);
    // Contact events report the speeds bodies had on approach, which the solver changes during the
    // step.
    for (auto& b : bodies) b->velocityBeforeStep = b->body->getLinearVelocity();
    // The engine drives the fixed step: exactly one Bullet step per call.
    dynamics->stepSimulation(dt, 0, dt);
    for (auto& r : ropes)
        if (r->soft) PinEnds(*r);
    if (!ropes.empty()) CollectDistanceCells();
    // Before any callback, so hooks read the transforms of the finished step. Broken joints are
    // gathered before contact hooks run, but reported after them.
    WriteBack();
    CollectBrokenJoints();
    contacts.Collect(*dispatcher);
    contacts.Deliver();
    DeliverJointBreaks();
}

void PhysicsWorld::CollectDistanceCells() {
    // The ropes' distance cells are a cache of each shape's distance field:
    // which ones are kept changes no result. Looking at every bucket of the
    // table is most of the cost, so it is done once in a while, and a cell
    // goes after as many steps unused as a collection at every step allows.
    if (++stepsSinceCellCollection < kCellCollectionInterval) return;
    stepsSinceCellCollection = 0;
    // GarbageCollect measures age in its own calls, not in steps, hence the division: a lifetime
    // of 240 steps with a collection every 60 would pass 4.
    dynamics->getWorldInfo().m_sparsesdf.GarbageCollect(kCellLifetimeSteps /
                                                        kCellCollectionInterval);
}

void PhysicsWorld::ApplyDrag(float dt) {
    for (auto& b : bodies) {
        const Rigidbody& rb = *b->rigidbody;
        btRigidBody& body = *b->body;
        if (rb.kinematic || !body.isActive()) continue;
        // Dividing instead of subtracting slows a body without ever turning it round, however
        // large the drag: at dt 0.02 and drag 5, a speed of 10 becomes 10 / 1.1, about 9.09.
        if (rb.drag > 0) body.setLinearVelocity(body.getLinearVelocity() / (1 + dt * rb.drag));
        if (rb.angularDrag > 0)
            body.setAngularVelocity(body.getAngularVelocity() / (1 + dt * rb.angularDrag));
    }
}

void PhysicsWorld::WriteBack() {
    // Parents first: a child's world pose is written relative to its parent's
    // new one. Sorted again only when a body comes, goes or changes depth.
    if (writeOrder.size() != bodies.size()) {
        writeOrder.clear();
        for (auto& b : bodies) writeOrder.push_back(b.get());
        std::stable_sort(
            writeOrder.begin(), writeOrder.end(),
            [](const BodyRecord* a, const BodyRecord* b) { return a->depth < b->depth; });
    }
    for (BodyRecord* b : writeOrder) {
        Rigidbody& rb = *b->rigidbody;
        Transform& t = rb.transform();
        if (rb.kinematic) {
            if (!b->movePosition && !b->moveRotation) continue;
            const btTransform& pose = b->body->getWorldTransform();
            t.SetPosition(FromBullet(pose.getOrigin()));
            t.SetRotation(FromBullet(pose.getRotation()));
            b->movePosition = b->moveRotation = false;
        } else {
            const btTransform& pose = b->body->getWorldTransform();
            // A body that has not moved, such as a sleeping one, leaves its transform untouched.
            if (SamePose(pose, b->writtenPose)) continue;
            t.SetPosition(FromBullet(pose.getOrigin()));
            t.SetRotation(FromBullet(pose.getRotation()));
            b->writtenPose = pose;
        }
        // Read back from the transform rather than taken from Bullet, as the trip through a
        // parent's space can round the values.
        b->seenPosition = t.Position();
        b->seenRotation = t.Rotation();
    }
}

// The object may be on either side of a manifold. Manifolds without contact points count too, so
// near neighbours also wake.
void PhysicsWorld::WakeTouching(btCollisionObject& object) {
    const int count = dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* other = nullptr;
        if (m->getBody0() == &object) other = m->getBody1();
        if (m->getBody1() == &object) other = m->getBody0();
        if (other && !other->isStaticOrKinematicObject())
            const_cast<btCollisionObject*>(other)->activate(true);
    }
}

void PhysicsWorld::RefreshPairs(btCollisionObject& object) {
    // Wake first: refreshing the proxy throws away its pairs, and with them the manifolds this
    // search reads.
    WakeTouching(object);
    dynamics->refreshBroadphaseProxy(&object);
}

void PhysicsWorld::SetGravity(const Vector3& value) {
    gravity = value;
    dynamics->setGravity(ToBullet(value));
    // Bullet's soft bodies take gravity from the world info, not from the world.
    dynamics->getWorldInfo().m_gravity = ToBullet(value);
    for (auto& b : bodies) b->body->activate(true);
}

// Keeps the matrix symmetric, so LayersCollide needs to read one row only: ignoring 3 and 5 sets
// bit 5 in row 3 and bit 3 in row 5. Both layers must lie in 0 to 31, as they index the rows and
// shift the bits.
void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    const auto bitB = 1u << b;
    const auto bitA = 1u << a;
    auto& rowA = ignoredLayers[static_cast<std::size_t>(a)];
    auto& rowB = ignoredLayers[static_cast<std::size_t>(b)];
    const bool was = (rowA & bitB) != 0;
    if (was == ignore) return;
    rowA = ignore ? (rowA | bitB) : (rowA & ~bitB);
    rowB = ignore ? (rowB | bitA) : (rowB & ~bitA);
    // Pairs already cached were let through or refused by the old matrix.
    pairsDirty = true;
    dirty = true;
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
    return (ignoredLayers[static_cast<std::size_t>(a)] & (1u << b)) == 0;
}

// Finds the collider behind a contact: a lone collider's object carries its record itself, while a
// body's record lies in the compound child that was hit. Ropes, unknown objects and unresolved
// children give null, which callers must expect.
ColliderRecord* PhysicsWorld::ColliderAt(const btCollisionObject* object, int child) {
    if (!object) return nullptr;
    switch (static_cast<ObjectKind>(object->getUserIndex())) {
        case ObjectKind::Collider:
            return static_cast<ColliderRecord*>(object->getUserPointer());
        case ObjectKind::Body: {
            const btCollisionShape* shape = object->getCollisionShape();
            if (!shape || !shape->isCompound()) return nullptr;
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            const int count = compound->getNumChildShapes();
            if (child < 0 || child >= count) {
                // Without a usable index a single child is still unambiguous: index -1 gives child
                // 0 when there is one child, and null when there are three.
                if (count != 1) return nullptr;
                child = 0;
            }
            return static_cast<ColliderRecord*>(compound->getChildShape(child)->getUserPointer());
        }
        default:
            return nullptr;
    }
}

}  // namespace Platform::PhysicsDetail
