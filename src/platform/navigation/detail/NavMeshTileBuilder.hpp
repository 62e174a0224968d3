#pragma once
// Private to the navigation sources: Recast's pipeline for one tile, from the
// triangles and links that touch it to Detour tile data.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/navigation/detail/NavMeshInput.hpp"

namespace Platform::NavigationDetail {

// Build settings in Recast's units (cells), derived from a surface.
struct TileBuildConfig {
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    float walkableSlopeDegrees = 45;
    int walkableHeight = 20;  // cells
    int walkableClimb = 4;    // cells
    int walkableRadius = 3;   // cells
    int tileSize = 32;        // cells
    int borderSize = 6;       // cells around a tile rasterised for its erosion
    int maxEdgeLength = 60;   // cells
    float maxSimplificationError = 1.3f;
    int minRegionArea = 50;     // cells
    int mergeRegionArea = 400;  // cells
    int maxVertsPerPoly = 6;
    float detailSampleDistance = 1.2f;
    float detailSampleMaxError = 0.1f;
    float agentHeight = 2;  // metres, for Detour's tile header
    float agentRadius = 0.5f;
    float agentClimb = 0.4f;

    float TileWidth() const { return static_cast<float>(tileSize) * cellSize; }
    std::uint64_t Hash() const;
};

// A tile's ground rectangle, computed the way Recast computes its mesh bounds
// so that points are assigned to the same tile Detour will accept them in.
struct TileRect {
    float minX, minZ, maxX, maxZ;
    bool Contains(float x, float z) const { return x >= minX && x < maxX && z >= minZ && z < maxZ; }
};
TileRect TileRectOf(const TileBuildConfig& config, int tileX, int tileZ);

struct TileInput {
    int tileX = 0;
    int tileZ = 0;
    float minY = 0;  // of the geometry that touches the tile
    float maxY = 0;
    std::vector<int> triangles;  // vertex indices into the input, three each
    std::vector<unsigned char> areas;
    std::vector<const InputLink*> links;  // starting in the tile
};

struct TileBuildResult {
    std::vector<unsigned char> data;  // empty when no polygon comes out
    const char* failedStage = nullptr;
    std::string detail;  // what Recast logged, joined
};

// Detour tile data for the tile, or the stage of the pipeline that failed.
TileBuildResult BuildTile(const TileBuildConfig& config, const NavMeshInput& input,
                          const TileInput& tile);

}  // namespace Platform::NavigationDetail
