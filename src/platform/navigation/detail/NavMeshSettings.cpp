#include "platform/navigation/detail/NavMeshSettings.hpp"

#include <algorithm>
#include <cmath>

namespace Platform::NavigationDetail {

namespace {

int CeilCells(float length, float cell) {
    // A hair of tolerance, so 0.4 m in 0.1 m cells is 4 cells and not 5.
    return static_cast<int>(std::ceil(length / cell - 1e-4f));
}
int FloorCells(float length, float cell) {
    return static_cast<int>(std::floor(length / cell + 1e-4f));
}

// A cell is walkable when its centre lies farther than this from every
// obstacle: whole cells of it in the erosion, the rest by pushing the
// obstacles' footprints out (see CollectSettings::footprintInset).
float ClearanceOf(const NavMeshSurface& s) {
    return std::max(0.0f, s.agentRadius - s.cellSize * 0.5f);
}

}  // namespace

bool UsableSettings(const NavMeshSurface& s) {
    return s.cellSize > 0 && s.cellHeight > 0 && s.tileSize >= 8 && s.agentHeight > 0 &&
           s.agentRadius >= 0 && s.agentClimb >= 0;
}

TileBuildConfig BuildConfigOf(const NavMeshSurface& s) {
    TileBuildConfig config;
    config.cellSize = s.cellSize;
    config.cellHeight = s.cellHeight;
    config.walkableSlopeDegrees = s.agentMaxSlope;
    config.walkableHeight = CeilCells(s.agentHeight, s.cellHeight);
    config.walkableClimb = FloorCells(s.agentClimb, s.cellHeight);
    config.walkableRadius = FloorCells(ClearanceOf(s), s.cellSize);
    config.tileSize = s.tileSize;
    config.borderSize = config.walkableRadius + 3;
    config.maxEdgeLength = static_cast<int>(12.0f / s.cellSize);
    config.minRegionArea = static_cast<int>(s.minRegionArea / (s.cellSize * s.cellSize));
    config.mergeRegionArea = static_cast<int>(20.0f / (s.cellSize * s.cellSize));
    config.detailSampleDistance = s.cellSize * 6;
    config.detailSampleMaxError = s.cellHeight;
    config.agentHeight = s.agentHeight;
    config.agentRadius = s.agentRadius;
    config.agentClimb = s.agentClimb;
    return config;
}

CollectSettings CollectSettingsOf(const NavMeshSurface& s) {
    CollectSettings collect;
    collect.layerMask = s.layerMask;
    collect.walkableSlopeDegrees = s.agentMaxSlope;
    const int radiusCells = FloorCells(ClearanceOf(s), s.cellSize);
    collect.footprintInset =
        s.cellSize * 0.5f - (ClearanceOf(s) - static_cast<float>(radiusCells) * s.cellSize);
    return collect;
}

}  // namespace Platform::NavigationDetail
