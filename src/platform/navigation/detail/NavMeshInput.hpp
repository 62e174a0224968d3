#pragma once
// Private to the navigation sources: the scene's walkable input as a surface
// collects it, in world space and independent of Recast.
#include <cstdint>
#include <vector>

#include "platform/math/Math.hpp"

namespace Platform {
class NavMeshSurface;
class OffMeshLink;
}  // namespace Platform

namespace Platform::NavigationDetail {

// One collider or piece: a run of triangles of NavMeshInput.
struct InputSource {
    int firstTriangle = 0;
    int triangleCount = 0;
    Vector3 min{0, 0, 0};
    Vector3 max{0, 0, 0};
    std::uint64_t hash = 0;  // of its triangles and their areas
};

struct InputLink {
    Vector3 start{0, 0, 0};
    Vector3 end{0, 0, 0};
    float radius = 0;
    bool bidirectional = true;
    unsigned char area = 0;  // Recast area id
    std::uint32_t userId = 0;
    std::uint64_t hash = 0;
    OffMeshLink* owner = nullptr;
};

struct NavMeshInput {
    std::vector<float> vertices;       // x, y, z
    std::vector<int> triangles;        // three vertex indices each
    std::vector<unsigned char> areas;  // Recast area id per triangle (0: solid, not walkable)
    std::vector<InputSource> sources;  // in scene order
    std::vector<InputLink> links;      // in scene order

    void Clear();
};

struct CollectSettings {
    std::uint32_t layerMask = 0xffffffffu;
    float walkableSlopeDegrees = 45;
    // How far each collider's footprint is pulled in, horizontally, before it
    // is rasterised (negative: pushed out). Recast marks every cell a shape
    // touches, however little; pulled in by half a cell, a collider marks
    // exactly the cells whose centres it covers.
    float footprintInset = 0;
};

// Our area index (0 = walkable) as a Recast/Detour area id; 0 is Recast's "none".
inline unsigned char RecastArea(int area) {
    return static_cast<unsigned char>((area < 0 ? 0 : area > 31 ? 31 : area) + 1);
}

// Gathers the input of every open scene of the current engine and, when
// `surfaces` is given, the surfaces alive in them, all in one walk of the
// hierarchy.
void CollectNavMeshInput(const CollectSettings& settings, NavMeshInput& out,
                         std::vector<NavMeshSurface*>* surfaces = nullptr);

}  // namespace Platform::NavigationDetail
