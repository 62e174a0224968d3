#pragma once
// Draws navigation data as debug lines (see DebugDraw): a surface's polygon
// edges, with its outline and off-mesh links in their own colours, and paths.
#include "platform/math/Math.hpp"
#include "platform/navigation/NavMeshPath.hpp"

namespace Platform {

class NavMeshSurface;

struct NavMeshDebugColors {
    Color inner{0.2f, 0.6f, 1.0f, 0.5f};
    Color boundary{0.0f, 0.3f, 0.9f, 1.0f};
    Color link{1.0f, 0.6f, 0.0f, 1.0f};
};

class NavMeshDebugDraw {
public:
    // Lines are lifted by `lift` so they are not hidden in the floor.
    static void Surface(const NavMeshSurface& surface, const NavMeshDebugColors& colors = {},
                        float duration = 0, float lift = 0.05f);
    static void Path(const NavMeshPath& path, const Color& color = Colors::Yellow,
                     float duration = 0, float lift = 0.1f);
};

}  // namespace Platform
