/*
 * Turns a surface's edges and links, or a path's corners, into debug lines, holding no state of
 * its own. Each call hands its lines to DebugDraw once with the given duration.
 */
#include "platform/navigation/NavMeshDebugDraw.hpp"

#include "platform/navigation/NavMeshSurface.hpp"
#include "platform/render/DebugDraw.hpp"

namespace Platform {

void NavMeshDebugDraw::Surface(const NavMeshSurface& surface, const NavMeshDebugColors& colors,
                               float duration, float lift) {
    const Vector3 up = Vectors::Up * lift;
    for (const NavMeshEdge& e : surface.PolygonEdges())
        DebugDraw::Line(e.from + up, e.to + up, e.boundary ? colors.boundary : colors.inner,
                        duration);
    for (const NavMeshEdge& e : surface.OffMeshLinkSegments())
        DebugDraw::Line(e.from + up, e.to + up, colors.link, duration);
}

void NavMeshDebugDraw::Path(const NavMeshPath& path, const Color& color, float duration,
                            float lift) {
    const Vector3 up = Vectors::Up * lift;
    // Each corner is joined to the one before it, so a path with no corner or a single one draws
    // nothing.
    for (std::size_t i = 1; i < path.corners.size(); ++i)
        DebugDraw::Line(path.corners[i - 1] + up, path.corners[i] + up, color, duration);
}

}  // namespace Platform
