/*
 * Passes queries and settings on to whichever physics world is current at the moment of the call.
 * No state is kept here, so a setting belongs to the world that received it and does not follow
 * the caller to another one.
 */
#include "platform/physics/Physics.hpp"

#include <fmt/format.h>

#include "platform/log/Log.hpp"
#include "platform/physics/detail/PhysicsWorld.hpp"

namespace Platform {

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      std::uint32_t layerMask, RaycastHit& hit, bool hitTriggers) {
    return PhysicsDetail::CurrentWorld().Raycast(origin, direction, maxDistance, layerMask,
                                                 hitTriggers, hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, std::uint32_t layerMask) {
    // This short form leaves triggers out; a caller who wants them needs the overload that takes
    // the hit after the mask.
    return Raycast(origin, direction, maxDistance, layerMask, hit, false);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, std::uint32_t layerMask,
                                            bool hitTriggers) {
    return PhysicsDetail::CurrentWorld().RaycastAll(origin, direction, maxDistance, layerMask,
                                                    hitTriggers);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // Layers are bit positions in a 32-bit mask, so 31 is the last one; -1 or 32 is logged and
    // leaves the matrix as it was.
    if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) {
        Log::Error(fmt::format("Physics::IgnoreLayerCollision: layers {} and {} must be 0..31",
                               layerA, layerB));
        return;
    }
    PhysicsDetail::CurrentWorld().IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    // The world says whether the layers collide, the opposite of what is asked here.
    return !PhysicsDetail::CurrentWorld().LayersCollide(layerA, layerB);
}

Vector3 Physics::Gravity() {
    return PhysicsDetail::CurrentWorld().Gravity();
}

void Physics::SetGravity(const Vector3& value) {
    PhysicsDetail::CurrentWorld().SetGravity(value);
}

void Physics::SyncTransforms() {
    PhysicsDetail::CurrentWorld().Sync();
}

void Physics::DrawColliders(const Color& color, float duration) {
    PhysicsDetail::CurrentWorld().Draw(color, duration);
}

}  // namespace Platform
