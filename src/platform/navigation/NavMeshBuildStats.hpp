#pragma once
// What the last BuildNavMesh of a surface did, for tests and tools.
namespace Platform {

struct NavMeshBuildStats {
    int sources = 0;       // colliders and pieces collected
    int offMeshLinks = 0;  // links handed to tiles
    int tiles = 0;         // tiles with any input
    int tilesRebuilt = 0;  // rasterised again in this build
    int tilesReused = 0;   // taken unchanged from the previous build
    int tilesWithPolygons = 0;
    int polygons = 0;
    bool succeeded = false;
};

}  // namespace Platform
