#pragma once
// A navigation mesh for one kind of agent, built on demand from the scene.
//
// BuildNavMesh collects, from every open scene, the walkable input on the
// layers of `layerMask`: active, enabled, non-trigger colliders (boxes
// exactly; capsules and spheres as their bounding box in local space),
// NavMeshPiece shapes and OffMeshLinks. Nothing is rebuilt automatically:
// moving, showing or hiding things changes the mesh at the next build only.
//
// The mesh is cut into square tiles of tileSize cells on a grid fixed in the
// world. Each tile remembers a hash of its input (the geometry overlapping it,
// its border included, and the links starting in it); a build rasterises only
// the tiles whose hash changed and reuses the others, and gives exactly the
// mesh a build from nothing would. A tile keeps its last few builds, so input
// switched off and back on again finds its tile already built; and a tile
// whose input hashes the same on another surface of the scene (with the same
// settings) is taken from that surface instead of being rasterised again.
//
// Several surfaces may live in one scene (agents of different sizes, or
// different layers); agents pick theirs by agentTypeId or explicitly.
//
// The mesh holds the cells on which the agent's body (a cylinder of
// agentRadius) clears every collider: a cell counts when its centre lies more
// than agentRadius - cellSize / 2 from every obstacle, so a gap as wide as
// the body is a route and one a cell narrower is not; between the two it
// hangs on where the gap falls on the grid. Edges of the mesh lie on cell
// borders, within agentRadius - cellSize of obstacles at the nearest. A
// collider turned about the vertical counts a little wider or narrower
// (up to 0.2 cell) than it is. The climb is rounded down to whole cells;
// mesh heights lie at most a cellHeight above the surfaces they stand for.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Math.hpp"
#include "platform/navigation/NavMeshBuildStats.hpp"
#include "platform/navigation/NavMeshHit.hpp"
#include "platform/navigation/NavMeshPath.hpp"
#include "platform/scene/Component.hpp"

namespace Platform {

class FieldReader;
class NavMeshTileStore;

namespace NavigationDetail {
class NavMeshData;
struct NavMeshInput;
}  // namespace NavigationDetail

struct NavMeshEdge {
    Vector3 from{0, 0, 0};
    Vector3 to{0, 0, 0};
    bool boundary = false;  // borders no other polygon
};

class NavMeshSurface final : public Component {
public:
    static constexpr int kAreaCount = 32;

    NavMeshSurface();
    ~NavMeshSurface() override;

    // Authored settings. Lengths in metres, angles in degrees.
    int agentTypeId = 0;
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;  // highest step the agent walks up or down
    float agentMaxSlope = 45.0f;
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    int tileSize = 32;                      // cells per tile side
    std::uint32_t layerMask = 0xffffffffu;  // authored as layer names, or as the bits
    float minRegionArea = 2.0f;             // m²: smaller islands are dropped
    // Half size of the box searched around a query point for the mesh.
    Vector3 queryExtents{2.0f, 4.0f, 2.0f};
    // Cost per metre on each area (index = area); missing entries cost 1.
    std::vector<float> areaCosts;

    void Read(FieldReader& fields);

    // Collects the scene's input and builds the mesh, reusing unchanged tiles.
    // False (with a logged error) when the settings are unusable, or when a
    // tile fails to build: the error and LastBuildStats().failures name the
    // tile and the stage, and the mesh holds every other tile.
    bool BuildNavMesh();
    // While set, builds take the tiles `store` holds for their input instead
    // of rasterising them, and add the tiles they rasterise to it. The store
    // must outlive its use; null stops it.
    void UseTileStore(NavMeshTileStore* store) { tileStore = store; }
    // Builds up to maxTiles of the tiles the scene's input needs now and no
    // cache holds, without touching the mesh: the next BuildNavMesh takes
    // them instead of rasterising them. A caller with a frame budget spreads
    // a large rebuild over frames this way. Tiles that fail are left to
    // BuildNavMesh, which reports them.
    struct TilesAhead {
        int built = 0;
        int left = 0;  // still to build: 0 when BuildNavMesh would rasterise none
    };
    TilesAhead BuildTilesAhead(int maxTiles);
    // Hands every tile the scene's input needs now and no cache holds to
    // the build's worker threads (BuildThreads() - 1 of them) and returns at
    // once with how many there are, so that the caller's frames go on while
    // they are rasterised. The mesh stays as it is; the next BuildNavMesh
    // takes them, waiting for those not finished yet, and gives the mesh it
    // would have built without them.
    int StartTilesAhead();
    // Returns once at least `count` of the tiles last started are built,
    // building some on the calling thread if it has to wait: a caller
    // spreads the wait for a large rebuild over its frames this way.
    void AwaitTilesAhead(int count);
    // Drops the mesh and every cached tile; the next build starts afresh
    // (save for the tiles it can take from another surface of the scene).
    void RemoveData();
    bool HasData() const;
    const NavMeshBuildStats& LastBuildStats() const { return stats; }

    // A route from `from` to `to` into `path`. The start must lie within
    // queryExtents of the mesh, else the path is invalid. An end off the mesh
    // (more than a cell away horizontally, or an agent height vertically) or
    // out of reach gives a partial path ending at the nearest reachable point.
    // Returns false only for an invalid path. Deterministic for a given mesh.
    bool CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path) const;
    // The mesh point nearest to `point` within maxDistance (in each axis).
    bool SamplePosition(const Vector3& point, float maxDistance, NavMeshHit& hit) const;
    // Walks the mesh surface from `from` toward `to`; true when it runs into
    // an edge first, with `hit` at that spot (else at the end).
    bool Raycast(const Vector3& from, const Vector3& to, NavMeshHit& hit) const;

    // Every polygon edge of the built mesh, for drawing and inspection.
    std::vector<NavMeshEdge> PolygonEdges() const;
    // Start and end of every off-mesh link in the built mesh.
    std::vector<NavMeshEdge> OffMeshLinkSegments() const;

    // How many threads a build uses for the tiles it rasterises, the
    // caller's included (at least 1; by default the cores the process may run on, up to 8). The
    // mesh is the same whatever the number.
    static void SetBuildThreads(int count);
    static int BuildThreads();

    // The first active, enabled surface of the current engine (with
    // agentTypeId when one is given); null when there is none.
    static NavMeshSurface* Default(int agentTypeId = -1);

private:
    // The scene's input for this surface, and the meshes of the other
    // surfaces of the scene (its peers); makes sure this one has its data.
    std::vector<const NavigationDetail::NavMeshData*> CollectInput(
        NavigationDetail::NavMeshInput& input);

    std::unique_ptr<NavigationDetail::NavMeshData> data;
    NavMeshBuildStats stats;
    NavMeshTileStore* tileStore = nullptr;
};

}  // namespace Platform
