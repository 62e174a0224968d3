#pragma once
// Queries on the default navigation surface (the first active one, or the
// first of an agent type), for code that has no surface at hand.
#include "platform/math/Math.hpp"
#include "platform/navigation/NavMeshHit.hpp"
#include "platform/navigation/NavMeshPath.hpp"

namespace Platform {

class NavMesh {
public:
    static bool CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path,
                              int agentTypeId = -1);
    static bool SamplePosition(const Vector3& point, float maxDistance, NavMeshHit& hit,
                               int agentTypeId = -1);
    static bool Raycast(const Vector3& from, const Vector3& to, NavMeshHit& hit,
                        int agentTypeId = -1);
};

}  // namespace Platform
