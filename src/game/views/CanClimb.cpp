/*
 * Casts up to four rays from a point, along the wall's own axes, and turns the first hit on this
 * wall into a ladder pose. Both ways along each axis are tried, so the point may lie on either
 * side of the wall.
 */
#include "game/views/CanClimb.hpp"

#include <cstdint>

#include "game/GameComponents.hpp"
#include "game/views/Ladder.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/RaycastHit.hpp"
#include "platform/render/DebugDraw.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"

namespace Lurkwood::Views {

using Platform::Vector3;

CanClimb::LadderPose CanClimb::GetLadderPlaceHolder(const Vector3& pos) const {
    const Vector3 forward = transform().Forward();
    const Vector3 right = transform().Right();
    const Vector3 directions[] = {forward, -forward, right, -right};
    const Vector3 origin(pos.x, kProbeHeight, pos.z);
    const std::uint32_t climbable = 1u << kCanClimbLayer;
    for (const Vector3& dir : directions) {
        Platform::DebugDraw::Line(origin, origin + dir * kProbeDistance, Platform::Colors::Red,
                                  kDebugRaySeconds);
        Platform::RaycastHit hit;
        if (!Platform::Physics::Raycast(origin, dir, kProbeDistance, climbable, hit)) continue;
        // Another climbable wall in the way would take the ladder, not this one.
        if (hit.gameObject() != &gameObject()) continue;
        // The hit is dropped to the floor, then drawn back along the ray: a hit at (2, 1, 0) with
        // dir (1, 0, 0) gives x = 2 - Ladder::kRadius at height 0.
        Vector3 foot = hit.point;
        foot.y = 0;
        return {true, foot - dir * Ladder::kRadius, Platform::LookRotation(dir)};
    }
    return {false, pos, Platform::IdentityRotation()};
}

}  // namespace Lurkwood::Views
