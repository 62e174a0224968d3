#pragma once
// Private to the navigation sources: a surface's built mesh, its per-tile
// cache and the queries on it. Detour types stay in the .cpp.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/navigation/NavMeshBuildStats.hpp"
#include "platform/navigation/NavMeshHit.hpp"
#include "platform/navigation/NavMeshPath.hpp"
#include "platform/navigation/NavMeshSurface.hpp"
#include "platform/navigation/detail/NavMeshInput.hpp"
#include "platform/navigation/detail/NavMeshTileBuilder.hpp"
#include "platform/navigation/detail/NavMeshTileJob.hpp"

class dtNavMesh;
class dtNavMeshQuery;

namespace Platform {
class NavMeshTileStore;
}

namespace Platform::NavigationDetail {

struct QueryOptions {
    Vector3 extents{2, 4, 2};
    std::array<float, NavMeshSurface::kAreaCount> areaCosts{};
    float onMeshHorizontal = 0.2f;  // how far an end may be snapped and still count as reached
    float onMeshVertical = 2.0f;
};

// How many threads build the tiles of one surface that need building,
// counting the caller's (at least 1; by default the cores the process may run on, up to 8).
void SetBuildThreads(int count);
int BuildThreads();

class NavMeshData {
public:
    NavMeshData();
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    // `peers` are the meshes of the other surfaces in the scene: a tile whose
    // input hashes the same in one of them is taken from it, not rasterised.
    // So is one found in `store`, which receives the tiles rasterised.
    bool Build(const TileBuildConfig& config, const NavMeshInput& input, NavMeshBuildStats& stats,
               const std::vector<const NavMeshData*>& peers = {},
               NavMeshTileStore* store = nullptr);
    // Builds up to maxTiles of the tiles `input` needs and no cache holds,
    // into the cache only: the mesh stays as it is until the next Build,
    // which then finds them built. Returns how many more are needed; `built`
    // counts the tiles built now.
    int BuildAhead(const TileBuildConfig& config, const NavMeshInput& input, int maxTiles,
                   const std::vector<const NavMeshData*>& peers, int& built);
    // Hands every tile `input` needs and no cache holds to worker threads
    // and returns how many: they go into the cache when the next Build (or
    // BuildAhead, or StartAhead) needs them, which waits for the ones still
    // being built. Until then the mesh stays as it is.
    int StartAhead(const TileBuildConfig& config, NavMeshInput&& input,
                   const std::vector<const NavMeshData*>& peers);
    // Returns once at least `count` of the tiles started are built.
    void AwaitAhead(int count);
    bool HasMesh() const { return mesh != nullptr; }

    bool CalculatePath(const Vector3& from, const Vector3& to, const QueryOptions& options,
                       NavMeshPath& path) const;
    bool SamplePosition(const Vector3& point, float maxDistance, const QueryOptions& options,
                        NavMeshHit& hit) const;
    bool Raycast(const Vector3& from, const Vector3& to, const QueryOptions& options,
                 NavMeshHit& hit) const;
    std::vector<NavMeshEdge> PolygonEdges() const;
    std::vector<NavMeshEdge> LinkSegments() const;

private:
    struct CachedTile {
        std::uint64_t hash = 0;
        std::vector<unsigned char> data;  // empty: the tile has no polygon
    };
    // A tile's latest builds, the one in the mesh first (after a build; tiles
    // built ahead go behind it). The searches switch pieces on and off and
    // back, so a tile's previous input often returns.
    using TileVersions = std::vector<CachedTile>;
    static constexpr std::size_t kVersionsPerTile = 4;
    using TileKey = std::pair<int, int>;  // (z, x): rows in order

    // The tiles handed to the workers by StartAhead, with the input they are
    // built from; the job goes first, since it reads the rest.
    struct AheadBuild {
        TileBuildConfig config;
        std::uint64_t configHash = 0;
        NavMeshInput input;
        std::vector<PendingTile> tiles;
        std::unique_ptr<TileJob> job;

        bool Holds(const TileKey& key, std::uint64_t hash) const {
            for (const PendingTile& t : tiles)
                if (t.key == key && t.hash == hash) return true;
            return false;
        }
    };
    // A tile of the input: the sources that touch it (its border included),
    // the links starting in it, and the hash of both.
    struct PlannedTile {
        TileKey key;
        std::uint64_t hash = 0;
        std::vector<int> touching;
        std::vector<const InputLink*> links;
    };
    void ApplyConfig(const TileBuildConfig& config);
    // Calls `visit` with every tile that has input, rows in order.
    template <class Visit>
    void ForEachInputTile(const TileBuildConfig& config, const NavMeshInput& input,
                          Visit&& visit) const;
    // In this surface's cache or a peer's.
    const CachedTile* FindTileHere(const TileKey& key, std::uint64_t hash,
                                   const std::vector<const NavMeshData*>& peers) const;
    static PendingTile PendingOf(const NavMeshInput& input, const PlannedTile& planned);
    // Waits for the tiles started ahead and caches them.
    void TakeAhead();
    // A tile built ahead goes behind the version in the mesh.
    void CacheAhead(const PendingTile& tile, TileBuildResult& built);
    static std::vector<TileBuildResult> BuildTiles(const TileBuildConfig& config,
                                                   const NavMeshInput& input,
                                                   const std::vector<PendingTile>& pending);
    const CachedTile* FindTile(const TileKey& key, std::uint64_t hash) const;
    bool AssembleMesh(const TileBuildConfig& config, NavMeshBuildStats& stats);
    void FreeMesh();

    std::map<TileKey, TileVersions> tiles;
    // Tiles that failed when built ahead, by their input's hash: not tried
    // again before the next build.
    std::set<std::pair<TileKey, std::uint64_t>> failedAhead;
    std::uint64_t configHash = 0;
    std::unordered_map<std::uint32_t, Ref<OffMeshLink>> linkOwners;
    Vector3 boundsMin{0, 0, 0};
    Vector3 boundsMax{0, 0, 0};
    // Each polygon's rectangle seen from above (min x, max x, min z, max z),
    // by tile index and polygon index: the partial paths' cheap bound.
    std::vector<float> polyRects;
    int polysPerTile = 0;
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    // What the mesh was assembled from, tile by tile: a build that comes to
    // the same tiles keeps it as it is.
    std::vector<std::pair<TileKey, std::uint64_t>> meshTiles;
    std::unique_ptr<AheadBuild> ahead;
    // Started ahead for a scene that moved on before the build: its threads
    // finish the tiles they hold, out of the way of the builds.
    std::unique_ptr<AheadBuild> retired;
};

}  // namespace Platform::NavigationDetail
