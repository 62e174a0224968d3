#include "platform/physics/detail/TriggerPairDispatcher.hpp"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>

#include <cstring>

namespace Platform::PhysicsDetail {

namespace {

// Soft bodies move their nodes without moving their pose: never left alone.
bool Rigid(const btCollisionObject& object) {
    return object.getInternalType() == btCollisionObject::CO_COLLISION_OBJECT ||
           object.getInternalType() == btCollisionObject::CO_RIGID_BODY;
}

bool Trigger(const btCollisionObject& object) {
    return (object.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

int RevisionOf(const btCollisionShape* shape) {
    // A compound's children can move inside it with the body standing still.
    return shape && shape->isCompound()
               ? static_cast<const btCompoundShape*>(shape)->getUpdateRevision()
               : 0;
}

// Bit for bit, and only x, y, z: a vector's fourth lane may hold anything.
bool SameVector(const btVector3& a, const btVector3& b) {
    return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0;
}

bool SamePose(const btTransform& a, const btTransform& b) {
    return SameVector(a.getOrigin(), b.getOrigin()) &&
           SameVector(a.getBasis()[0], b.getBasis()[0]) &&
           SameVector(a.getBasis()[1], b.getBasis()[1]) &&
           SameVector(a.getBasis()[2], b.getBasis()[2]);
}

}  // namespace

TriggerPairDispatcher::TriggerPairDispatcher(btCollisionConfiguration* configuration)
    : btCollisionDispatcher(configuration) {
    setNearCallback(&TriggerPairDispatcher::NearCallback);
}

void TriggerPairDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairCache,
                                                      const btDispatcherInfo& dispatchInfo,
                                                      btDispatcher* dispatcher) {
    ++step;
    btCollisionDispatcher::dispatchAllCollisionPairs(pairCache, dispatchInfo, dispatcher);
    // Every pair of the cache passed through the callback: one not seen now
    // has left it, and a pair made again starts without contacts anyway.
    std::erase_if(seen, [this](const auto& entry) { return entry.second.step != step; });
}

void TriggerPairDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                         const btDispatcherInfo& info) {
    static_cast<TriggerPairDispatcher&>(dispatcher).Near(pair, info);
}

void TriggerPairDispatcher::Near(btBroadphasePair& pair, const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (info.m_dispatchFunc != btDispatcherInfo::DISPATCH_DISCRETE || !Rigid(*a) || !Rigid(*b) ||
        !(Trigger(*a) || Trigger(*b))) {
        defaultNearCallback(pair, *this, info);
        return;
    }
    const std::uint64_t key =
        static_cast<std::uint64_t>(static_cast<std::uint32_t>(pair.m_pProxy0->m_uniqueId)) << 32 |
        static_cast<std::uint32_t>(pair.m_pProxy1->m_uniqueId);
    Seen& last = seen[key];
    last.step = step;
    if (!needsCollision(a, b)) {
        // Nothing is computed (both sides asleep): the contacts kept may be
        // older than the poses, so the next look must compute.
        last.algorithm = nullptr;
        return;
    }
    const bool still = last.algorithm && last.algorithm == pair.m_algorithm &&
                       last.a.shape == a->getCollisionShape() &&
                       last.b.shape == b->getCollisionShape() &&
                       last.a.shapeRevision == RevisionOf(last.a.shape) &&
                       last.b.shapeRevision == RevisionOf(last.b.shape) &&
                       SamePose(last.a.pose, a->getWorldTransform()) &&
                       SamePose(last.b.pose, b->getWorldTransform());
    if (still) return;
    defaultNearCallback(pair, *this, info);
    // Only an algorithm that this callback made can be in the pair: one
    // thrown away (the pair cleaned) leaves it empty until the next call.
    last.algorithm = pair.m_algorithm;
    last.a = {a->getWorldTransform(), a->getCollisionShape(), RevisionOf(a->getCollisionShape())};
    last.b = {b->getWorldTransform(), b->getCollisionShape(), RevisionOf(b->getCollisionShape())};
}

}  // namespace Platform::PhysicsDetail
