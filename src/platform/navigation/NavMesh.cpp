/*
 * Passes each query to the surface that NavMeshSurface::Default finds for the agent type, looked
 * up anew on each call so that no surface pointer is kept. Without a surface the queries return
 * false.
 */
#include "platform/navigation/NavMesh.hpp"

#include "platform/navigation/NavMeshSurface.hpp"

namespace Platform {

bool NavMesh::CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path,
                            int agentTypeId) {
    if (const NavMeshSurface* s = NavMeshSurface::Default(agentTypeId))
        return s->CalculatePath(from, to, path);
    // Otherwise the caller could take a route from an earlier query for the answer.
    path.Clear();
    return false;
}

bool NavMesh::SamplePosition(const Vector3& point, float maxDistance, NavMeshHit& hit,
                             int agentTypeId) {
    hit = {};
    const NavMeshSurface* s = NavMeshSurface::Default(agentTypeId);
    return s && s->SamplePosition(point, maxDistance, hit);
}

bool NavMesh::Raycast(const Vector3& from, const Vector3& to, NavMeshHit& hit, int agentTypeId) {
    hit = {};
    const NavMeshSurface* s = NavMeshSurface::Default(agentTypeId);
    return s && s->Raycast(from, to, hit);
}

}  // namespace Platform
