#pragma once
// The Bullet side of one engine's physics: every body, collider, joint and
// rope in the world, keeping them in step with the scene, and the step itself.
//
// Components register while active and enabled; the world places them lazily
// (Sync): a collider joins the compound shape of its nearest Rigidbody or
// stands alone as a static (or trigger) object. Removal acts at once, since
// the component may be about to go.
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletSoftBody/btSoftBody.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/math/Math.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/RaycastHit.hpp"
#include "platform/physics/detail/CollisionFilter.hpp"
#include "platform/physics/detail/ContactTracker.hpp"
#include "platform/physics/detail/JointSolver.hpp"
#include "platform/physics/detail/RopeTether.hpp"
#include "platform/physics/detail/ShapeGeometry.hpp"
#include "platform/physics/detail/TriggerPairDispatcher.hpp"
#include "platform/scene/Object.hpp"

namespace Platform {
class Engine;
class GameObject;
class Joint;
class Rigidbody;
class Rope;
}  // namespace Platform

namespace Platform::PhysicsDetail {

// What a Bullet collision object stands for, in its user index.
enum class ObjectKind : int { Unknown = 0, Body = 1, Collider = 2, Rope = 3 };

struct BodyRecord;

struct ColliderRecord {
    Collider* collider = nullptr;
    std::uint64_t serial = 0;  // registration order: the stable key of its pairs
    bool placed = false;
    bool trigger = false;
    BodyRecord* body = nullptr;  // the body it moves with; null: static
    int layer = 0;
    ShapeGeometry geometry;  // what the shape and its pose were built from
    std::unique_ptr<btCollisionShape> shape;
    // Static solids and every trigger stand alone; solids of a body are
    // children of its compound at localPose.
    std::unique_ptr<btCollisionObject> object;
    btTransform localPose = btTransform::getIdentity();
    // What its pose and shape were last worked out from: the transforms'
    // change count, the centre and the lossy scale then.
    std::uint64_t syncedAt = 0;
    Vector3 center{0, 0, 0};
    Vector3 scale{1, 1, 1};

    bool StandsAlone() const { return object != nullptr; }
};

struct BodyRecord {
    Rigidbody* rigidbody = nullptr;
    std::uint64_t serial = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderRecord*> solids;  // compound children, in serial order
    bool shapeDirty = true;
    int layer = 0;
    int depth = 0;  // in the hierarchy, for writing poses parents first
    // A pending MovePosition / MoveRotation.
    bool movePosition = false;
    bool moveRotation = false;
    btVector3 moveTarget{0, 0, 0};
    btQuaternion moveRotationTarget = btQuaternion::getIdentity();
    // The Transform pose as read back after the world last wrote it: a
    // different pose means game code moved the object.
    Vector3 seenPosition{0, 0, 0};
    Quaternion seenRotation = IdentityRotation();
    btTransform writtenPose = btTransform::getIdentity();
    btVector3 velocityBeforeStep{0, 0, 0};
    // The transforms' change count when the pose was last read from them.
    std::uint64_t syncedAt = 0;
};

struct JointRecord {
    Joint* joint = nullptr;
    std::uint64_t serial = 0;
    std::unique_ptr<JointSolver> solver;
    BodyRecord* own = nullptr;
    BodyRecord* connected = nullptr;
    // The connected body the joint last saw, to tell a destroyed one from a new one.
    Rigidbody* seenConnected = nullptr;
    Ref<Rigidbody> seenConnectedRef;
    bool warnedNoBody = false;
};

// A point of the rope held on a body: massless while tied, loose once the
// body leaves the world.
struct RopeAnchor {
    int node = 0;
    BodyRecord* body = nullptr;
    btVector3 localPivot{0, 0, 0};
};

struct RopeRecord {
    Rope* rope = nullptr;
    std::uint64_t serial = 0;
    std::unique_ptr<btSoftBody> soft;
    std::vector<RopeAnchor> anchors;
    // Between anchors i and i + 1: the span's rest length and what holds it.
    std::vector<float> spanLengths;
    std::vector<float> restLengths;  // per link
    float nodeMass = 0;              // of each loose point
    std::vector<std::unique_ptr<RopeTether>> tethers;
    std::vector<Rigidbody*> seenTargets;
    std::vector<Ref<Rigidbody>> seenTargetRefs;
    bool warned = false;
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void Add(Joint& joint);
    void Remove(Joint& joint);
    void Add(Rope& rope);
    void Remove(Rope& rope);

    // Pushes a Rigidbody's settings (mass, drag, gravity, kinematic, constraints) to Bullet.
    void ApplySettings(BodyRecord& record);
    void ApplyVelocity(BodyRecord& record, const Vector3& linear, const Vector3& angular);

    // Brings Bullet up to date with the scene.
    void Sync();
    void SyncIfDirty() {
        if (dirty) Sync();
    }
    // One fixed step: sync, simulate, write poses back, raise callbacks.
    void Step();

    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                 std::uint32_t layerMask, bool hitTriggers, RaycastHit& hit);
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                       float maxDistance, std::uint32_t layerMask,
                                       bool hitTriggers);

    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool LayersCollide(int a, int b) const;
    Vector3 Gravity() const { return gravity; }
    void SetGravity(const Vector3& value);
    void Draw(const Color& color, float duration);

    float FixedDelta() const;

    // Which collider a point of a manifold or ray hit belongs to; `child` is
    // the compound child index for bodies.
    static ColliderRecord* ColliderAt(const btCollisionObject* object, int child);

private:
    void SyncBodies();
    void SyncColliders();
    // Nothing its place, pose or shape is worked out from has changed.
    bool PlacedAsBefore(const ColliderRecord& record) const;
    // Something its pose (standing alone) or its place in its body depends
    // on changed after it was last worked out.
    bool MovedSince(const ColliderRecord& record) const;
    void SyncJoints();
    void SyncRopes();
    void ApplyDrag(float dt);
    void CollectDistanceCells();
    void WriteBack();
    void CollectBrokenJoints();
    void DeliverJointBreaks();

    BodyRecord* NearestBody(const Collider& collider) const;
    BodyRecord* FirstBodyOn(const GameObject& object) const;
    // Brings bodyOn up to date for an object whose bodies came or went.
    void RefreshBodyOn(const GameObject& object);
    BodyRecord* RecordOf(const Rigidbody* body) const;
    void Place(ColliderRecord& record, BodyRecord* body, bool trigger);
    void Unplace(ColliderRecord& record);
    void RebuildCompound(BodyRecord& record);
    void UpdateMass(BodyRecord& record);
    void RetireShape(std::unique_ptr<btCollisionShape> shape);
    void FreeRetiredShapes();
    btTransform LocalPoseInBody(const ColliderRecord& record) const;
    void RefreshPairs(btCollisionObject& object);
    // Wakes the bodies in contact with `object`, which is about to move or go.
    void WakeTouching(btCollisionObject& object);
    std::unique_ptr<btCollisionShape> MakeShape(const ShapeGeometry& geometry) const;

    void BuildJoint(JointRecord& record);
    void DropJoint(JointRecord& record);
    void Break(JointRecord& record);
    void BuildRope(RopeRecord& record);
    void DropRope(RopeRecord& record);
    // Ties the spans whose two ends are both on bodies in the world.
    void TieSpans(RopeRecord& record);
    void UntieSpans(RopeRecord& record, const BodyRecord* body);
    void KeepRestLengths(RopeRecord& record);
    // Puts the tied points on their bodies.
    void PinEnds(RopeRecord& record);
    // A body leaves: the rope's points on it come loose.
    void UntieRope(RopeRecord& record, const BodyRecord* body);

    Engine& engine;
    Vector3 gravity{0, -9.81f, 0};
    std::array<std::uint32_t, 32> ignoredLayers{};  // bit b of entry a: a and b pass through

    std::unique_ptr<btSoftBodyRigidBodyCollisionConfiguration> configuration;
    std::unique_ptr<TriggerPairDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btSoftRigidDynamicsWorld> dynamics;
    CollisionFilter filter;
    btEmptyShape emptyShape;

    std::vector<std::unique_ptr<ColliderRecord>> colliders;  // registration order
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::vector<BodyRecord*> writeOrder;
    // Each object with a body in the world: the first such in component order.
    std::unordered_map<const GameObject*, BodyRecord*>
        bodyOn;  // bodies by depth, parents first; empty: to be sorted
    std::vector<std::unique_ptr<JointRecord>> joints;
    std::vector<std::unique_ptr<RopeRecord>> ropes;
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;
    struct BrokenJoint {
        Ref<Joint> joint;
        float breakForce;
    };
    std::vector<BrokenJoint> brokenJoints;
    ContactTracker contacts;

    std::uint64_t nextSerial = 1;
    // Bullet's default lifetime of an unused distance cell, in collections
    // at every step.
    static constexpr int kCellLifetimeSteps = 256;
    static constexpr int kCellCollectionInterval = 64;
    int stepsSinceCellCollection = 0;
    bool dirty = true;
    bool pairsDirty = false;  // the layer matrix changed: every pair is looked at again
};

// The world of `engine`, which the engine builds and tears down.
PhysicsWorld& WorldOf(Engine& engine);
// The current engine's world.
PhysicsWorld& CurrentWorld();

}  // namespace Platform::PhysicsDetail
