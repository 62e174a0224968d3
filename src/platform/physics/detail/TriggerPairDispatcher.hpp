#pragma once
// The collision dispatcher of a physics world, which leaves a trigger's pair
// alone while neither side has moved. A trigger only asks whether the two
// overlap, and it pushes nothing: with the same poses and shapes, Bullet
// would compute the same contact points again, so the ones kept from the
// last time stand. Pursuers and sensors wait still for most of a level;
// their triggers against the floor and walls were most of the narrow phase.
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <LinearMath/btTransform.h>

#include <cstdint>
#include <unordered_map>

namespace Platform::PhysicsDetail {

class TriggerPairDispatcher : public btCollisionDispatcher {
public:
    explicit TriggerPairDispatcher(btCollisionConfiguration* configuration);

    void dispatchAllCollisionPairs(btOverlappingPairCache* pairCache,
                                   const btDispatcherInfo& dispatchInfo,
                                   btDispatcher* dispatcher) override;

private:
    struct Side {
        btTransform pose;
        const btCollisionShape* shape = nullptr;
        int shapeRevision = 0;
    };
    struct Seen {
        const btCollisionAlgorithm* algorithm = nullptr;
        Side a, b;
        std::uint64_t step = 0;
    };

    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);
    void Near(btBroadphasePair& pair, const btDispatcherInfo& info);

    std::unordered_map<std::uint64_t, Seen> seen;  // by the pair's proxy ids
    std::uint64_t step = 0;
};

}  // namespace Platform::PhysicsDetail
