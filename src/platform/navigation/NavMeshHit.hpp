#pragma once
// Result of a point or ray query on a navigation surface.
#include "platform/math/Math.hpp"

namespace Platform {

struct NavMeshHit {
    bool hit = false;
    Vector3 position{0, 0, 0};  // on the mesh: the sampled point, or where a ray stopped
    Vector3 normal{0, 0, 0};    // for a ray: the normal of the mesh edge it ran into
    float distance = 0;         // from the query point to `position`
};

}  // namespace Platform
