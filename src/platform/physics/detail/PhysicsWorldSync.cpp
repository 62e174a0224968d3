// Keeping Bullet in step with the scene: where each collider belongs, shapes
// that changed, Transforms moved by game code.
#include <algorithm>

#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/detail/BulletMath.hpp"
#include "platform/physics/detail/PhysicsWorld.hpp"
#include "platform/scene/GameObject.hpp"

namespace Platform::PhysicsDetail {

namespace {

int DepthOf(const GameObject& object) {
    int depth = 0;
    for (const GameObject* o = object.Parent(); o; o = o->Parent()) ++depth;
    return depth;
}

}  // namespace

void PhysicsWorld::Sync() {
    SyncColliders();
    for (auto& b : bodies)
        if (b->shapeDirty) RebuildCompound(*b);
    FreeRetiredShapes();
    if (pairsDirty) {
        pairsDirty = false;
        btCollisionObjectArray& objects = dynamics->getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) RefreshPairs(*objects[i]);
    }
    SyncBodies();
    SyncJoints();
    SyncRopes();
    dirty = false;
}

BodyRecord* PhysicsWorld::RecordOf(const Rigidbody* body) const {
    return body && body->world == this ? body->record : nullptr;
}

BodyRecord* PhysicsWorld::FirstBodyOn(const GameObject& object) const {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i)
        if (auto* rb = dynamic_cast<Rigidbody*>(object.ComponentAt(i)))
            if (BodyRecord* r = RecordOf(rb)) return r;
    return nullptr;
}

void PhysicsWorld::RefreshBodyOn(const GameObject& object) {
    if (BodyRecord* r = FirstBodyOn(object))
        bodyOn[&object] = r;
    else
        bodyOn.erase(&object);
}

BodyRecord* PhysicsWorld::NearestBody(const Collider& collider) const {
    // Every collider asks every step; the objects with a body are few.
    for (const GameObject* o = &collider.gameObject(); o; o = o->Parent())
        if (const auto found = bodyOn.find(o); found != bodyOn.end()) return found->second;
    return nullptr;
}

bool PhysicsWorld::PlacedAsBefore(const ColliderRecord& r) const {
    // Its body is found by the hierarchy (a change of parent counts as a
    // transform's change) and by the bodies in the world (dirty when one
    // comes or goes).
    const Collider& c = *r.collider;
    return !dirty && r.placed && c.isTrigger == r.trigger && c.center == r.center &&
           c.gameObject().Layer() == r.layer && !MovedSince(r) &&
           ShapeOf(c, r.scale).SameShape(r.geometry);
}

bool PhysicsWorld::MovedSince(const ColliderRecord& r) const {
    const Transform& t = r.collider->transform();
    if (r.StandsAlone()) return t.ChangedSince(r.syncedAt);
    // A body's solid is placed from the local transforms below the body and
    // the body's lossy scale: the body moving, which it does at every step
    // it is awake, leaves it where it was.
    const Transform& top = r.body->rigidbody->transform();
    return t.ChangedBelowSince(top, r.syncedAt) || top.ScaleChangedSince(r.syncedAt);
}

void PhysicsWorld::SyncColliders() {
    const std::uint64_t now = Transform::ChangeCount();
    for (auto& owned : colliders) {
        ColliderRecord& r = *owned;
        // Most colliders are walls and floors, or sit on a body at rest.
        if (PlacedAsBefore(r)) continue;
        const Collider& c = *r.collider;
        r.syncedAt = now;
        r.center = c.center;
        r.scale = c.transform().LossyScale();
        BodyRecord* body = NearestBody(c);
        if (!r.placed || body != r.body || c.isTrigger != r.trigger) {
            if (r.placed) Unplace(r);
            Place(r, body, c.isTrigger);
            continue;
        }
        const ShapeGeometry g = r.StandsAlone() ? GeometryOf(c) : ShapeOf(c);
        if (!g.SameShape(r.geometry)) {
            Unplace(r);
            Place(r, body, c.isTrigger);
            continue;
        }
        const int layer = c.gameObject().Layer();
        if (r.StandsAlone()) {
            if (g.position != r.geometry.position || g.rotation != r.geometry.rotation) {
                if (!r.body) WakeTouching(*r.object);
                r.object->setWorldTransform(ToBullet(g.position, g.rotation));
                dynamics->updateSingleAabb(r.object.get());
            }
            if (layer != r.layer) {
                r.layer = layer;
                RefreshPairs(*r.object);
            }
        } else {
            r.layer = layer;
            const btTransform local = LocalPoseInBody(r);
            if (!SamePose(local, r.localPose)) {
                r.localPose = local;
                r.body->shapeDirty = true;
            }
        }
        r.geometry = g;
    }
}

void PhysicsWorld::Place(ColliderRecord& r, BodyRecord* body, bool trigger) {
    const Collider& c = *r.collider;
    r.placed = true;
    r.body = body;
    r.trigger = trigger;
    r.layer = c.gameObject().Layer();
    r.geometry = GeometryOf(c);
    if (r.shape) RetireShape(std::move(r.shape));
    r.shape = MakeShape(r.geometry);
    r.shape->setUserPointer(&r);
    if (trigger || !body) {
        r.object = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *r.object;
        o.setCollisionShape(r.shape.get());
        o.setWorldTransform(ToBullet(r.geometry.position, r.geometry.rotation));
        o.setUserIndex(static_cast<int>(ObjectKind::Collider));
        o.setUserPointer(&r);
        int flags =
            body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        flags |= trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE
                         : btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        o.setCollisionFlags(flags);
        o.setFriction(c.friction);
        o.setRestitution(c.bounciness);
        // A trigger carried by a body keeps looking while the body sleeps.
        o.forceActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        dynamics->addCollisionObject(&o);
        return;
    }
    r.localPose = LocalPoseInBody(r);
    auto& solids = body->solids;
    solids.insert(std::upper_bound(solids.begin(), solids.end(), &r,
                                   [](const ColliderRecord* a, const ColliderRecord* b) {
                                       return a->serial < b->serial;
                                   }),
                  &r);
    body->shapeDirty = true;
}

void PhysicsWorld::Unplace(ColliderRecord& r) {
    if (r.object) {
        WakeTouching(*r.object);
        dynamics->removeCollisionObject(r.object.get());
        r.object.reset();
    } else if (r.body) {
        std::erase(r.body->solids, &r);
        r.body->shapeDirty = true;
    }
    r.placed = false;
    r.body = nullptr;
}

std::unique_ptr<btCollisionShape> PhysicsWorld::MakeShape(const ShapeGeometry& g) const {
    constexpr float kSmallest = 1e-4f;
    switch (g.kind) {
        case ColliderShapeKind::Box:
            return std::make_unique<btBoxShape>(
                ToBullet(glm::max(g.halfExtents, Vector3(kSmallest))));
        case ColliderShapeKind::Sphere:
            return std::make_unique<btSphereShape>(std::max(g.radius, kSmallest));
        case ColliderShapeKind::Capsule: {
            const float radius = std::max(g.radius, kSmallest);
            const float length = 2 * g.halfSegment;
            if (g.axis == 0) return std::make_unique<btCapsuleShapeX>(radius, length);
            if (g.axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, length);
            return std::make_unique<btCapsuleShape>(radius, length);
        }
    }
    return std::make_unique<btSphereShape>(kSmallest);
}

btTransform PhysicsWorld::LocalPoseInBody(const ColliderRecord& r) const {
    // Composed from local transforms only, so it stays bit-for-bit the same
    // while the body moves.
    const GameObject* bodyObject = &r.body->rigidbody->gameObject();
    Matrix4 chain(1.0f);
    Quaternion rotation = IdentityRotation();
    for (const GameObject* o = &r.collider->gameObject(); o && o != bodyObject; o = o->Parent()) {
        chain = o->transform().LocalMatrix() * chain;
        rotation = o->transform().LocalRotation() * rotation;
    }
    chain = glm::scale(Matrix4(1.0f), bodyObject->transform().LossyScale()) * chain;
    const Vector3 position(chain * Vector4(r.collider->center, 1.0f));
    return ToBullet(position, glm::normalize(rotation));
}

void PhysicsWorld::RebuildCompound(BodyRecord& b) {
    auto compound = std::make_unique<btCompoundShape>(
        false, static_cast<int>(std::max<std::size_t>(1, b.solids.size())));
    for (ColliderRecord* c : b.solids) compound->addChildShape(c->localPose, c->shape.get());
    btRigidBody& body = *b.body;
    body.setCollisionShape(b.solids.empty() ? static_cast<btCollisionShape*>(&emptyShape)
                                            : compound.get());
    b.compound = std::move(compound);
    b.shapeDirty = false;
    UpdateMass(b);
    if (btBroadphaseProxy* proxy = body.getBroadphaseHandle()) {
        // Cached contact algorithms know the old children by index.
        dynamics->getPairCache()->cleanProxyFromPairs(proxy, dispatcher.get());
        dynamics->updateSingleAabb(&body);
    }
    body.activate(true);
}

void PhysicsWorld::RetireShape(std::unique_ptr<btCollisionShape> shape) {
    // The distance cells a rope's collisions cached for this shape go with
    // it. Removing them walks every bucket of the table, for each collider a
    // level's teardown retires: with no cell made yet there is nothing to find.
    btSparseSdf<3>& cells = dynamics->getWorldInfo().m_sparsesdf;
    if (cells.ncells > 0) cells.RemoveReferences(shape.get());
    retiredShapes.push_back(std::move(shape));
}

void PhysicsWorld::FreeRetiredShapes() {
    // Shapes may still be children of compounds until those are rebuilt.
    for (auto& b : bodies)
        if (b->shapeDirty) return;
    retiredShapes.clear();
}

void PhysicsWorld::SyncBodies() {
    const std::uint64_t now = Transform::ChangeCount();
    for (auto& owned : bodies) {
        BodyRecord& b = *owned;
        Rigidbody& rb = *b.rigidbody;
        btRigidBody& body = *b.body;
        const GameObject& object = rb.gameObject();
        if (object.Layer() != b.layer) {
            b.layer = object.Layer();
            RefreshPairs(body);
        }
        // Bullet keeps a kinematic body where it was last put, and a body it
        // moves is written back, which counts as a change.
        if (!b.movePosition && !b.moveRotation && !rb.transform().ChangedSince(b.syncedAt))
            continue;
        b.syncedAt = now;
        if (const int depth = DepthOf(object); depth != b.depth) {
            b.depth = depth;
            writeOrder.clear();
        }
        const Transform& t = rb.transform();
        const Vector3 position = t.Position();
        const Quaternion rotation = t.Rotation();
        if (rb.kinematic) {
            // Bullet derives the body's velocity from this move over the step.
            btTransform target = ToBullet(position, rotation);
            if (b.movePosition) target.setOrigin(b.moveTarget);
            if (b.moveRotation) target.setRotation(b.moveRotationTarget);
            body.setWorldTransform(target);
            continue;
        }
        const bool moved = position != b.seenPosition || rotation != b.seenRotation;
        if (!moved && !b.movePosition && !b.moveRotation) continue;
        btTransform pose = moved ? ToBullet(position, rotation) : body.getWorldTransform();
        if (b.movePosition) pose.setOrigin(b.moveTarget);
        if (b.moveRotation) pose.setRotation(b.moveRotationTarget);
        b.movePosition = b.moveRotation = false;
        b.seenPosition = position;
        b.seenRotation = rotation;
        body.setCenterOfMassTransform(pose);
        body.activate(true);
        dynamics->updateSingleAabb(&body);
    }
}

}  // namespace Platform::PhysicsDetail
