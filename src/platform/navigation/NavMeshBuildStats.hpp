#pragma once
// What the last BuildNavMesh of a surface did, for tests and tools.
#include <string>
#include <vector>

namespace Platform {

// A tile that Recast could not build: the mesh goes without it.
struct NavMeshTileFailure {
    int tileX = 0;
    int tileZ = 0;
    std::string stage;   // "rasterise", "regions", ...
    std::string detail;  // Recast's own messages, if it gave any
};

struct NavMeshBuildStats {
    int sources = 0;       // colliders and pieces collected
    int offMeshLinks = 0;  // links handed to tiles
    int tiles = 0;         // tiles with any input
    int tilesRebuilt = 0;  // rasterised again in this build
    int tilesReused = 0;   // taken unchanged from this surface's earlier builds
    int tilesShared = 0;   // taken from another surface whose input there is the same
    int tilesStored = 0;   // taken from the tile store (a file of earlier runs' tiles)
    int tilesWithPolygons = 0;
    int polygons = 0;
    // Tiles that failed in this build; they are tried again in the next.
    std::vector<NavMeshTileFailure> failures;
    bool succeeded = false;
};

}  // namespace Platform
