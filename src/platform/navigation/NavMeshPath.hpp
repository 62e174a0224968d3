#pragma once
// A route over a navigation surface: the straight-line corners from the start
// to the end, with the off-mesh links it crosses.
#include <cstddef>
#include <vector>

#include "platform/math/Math.hpp"
#include "platform/scene/Object.hpp"

namespace Platform {

class OffMeshLink;

enum class NavMeshPathStatus {
    PathComplete,  // reaches the requested end
    PathPartial,   // ends at the reachable point nearest to the requested end
    PathInvalid,   // no route at all (no surface, or the start is off the mesh)
};

// One off-mesh link on a path: the agent leaves the mesh at
// corners[startCorner] and lands at corners[startCorner + 1].
struct NavMeshPathLink {
    std::size_t startCorner = 0;
    Ref<OffMeshLink> link;  // the component that made the link, while it lives
};

class NavMeshPath {
public:
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    // Start (snapped onto the mesh), every turn, each link's two ends, end.
    std::vector<Vector3> corners;
    std::vector<NavMeshPathLink> offMeshLinks;  // in path order

    void Clear();
    // Length of the polyline through the corners.
    float Length() const;
    // The link that starts at `corner`, or null.
    const NavMeshPathLink* LinkStartingAt(std::size_t corner) const;
};

}  // namespace Platform
