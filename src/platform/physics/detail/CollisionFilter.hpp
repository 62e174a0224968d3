#pragma once
// Which pairs of collision objects the broadphase lets through: the world's
// rules for who meets whom (see Physics.hpp) and its layer matrix.
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

namespace Platform::PhysicsDetail {

class PhysicsWorld;

class CollisionFilter final : public btOverlapFilterCallback {
public:
    explicit CollisionFilter(const PhysicsWorld& world) : world(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;

private:
    const PhysicsWorld& world;
};

// Makes contacts take their friction and bounciness from the two colliders
// touching (per compound child), with the colliders' combine rules.
void InstallMaterialCallback();

}  // namespace Platform::PhysicsDetail
