/*
 * Turns collected geometry and links into a Detour navigation mesh made of cached tiles, and
 * answers path, sample and ray queries on it. Build hashes the input of each grid tile, takes
 * tiles whose hash is known from its own cache, a peer or the store, rasterises the others and
 * lets AssembleMesh join them. BuildAhead and StartAhead fill the same cache beforehand and leave
 * the mesh alone. Queries therefore see the mesh of the last build, and come back empty or false
 * when there is none.
 */
#include "platform/navigation/detail/NavMeshData.hpp"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourNode.h>
#ifdef __linux__
#include <sched.h>
#endif

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/log/Log.hpp"
#include "platform/navigation/NavMeshTileStore.hpp"
#include "platform/navigation/OffMeshLink.hpp"
#include "platform/navigation/detail/Hash.hpp"

namespace Platform::NavigationDetail {

namespace {

// The longest corridor CalculatePath accepts. Like kMaxCorners it sizes arrays on the stack, so
// raising it costs stack space in each call.
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;
// Bounds how many polygons one search can visit, and so the choice NearestReachable has.
constexpr int kMaxSearchNodes = 4096;
// Detour's 32-bit polygon references share 22 bits between tile and polygon
// indices; the rest is the salt.
constexpr int kRefIndexBits = 22;

// Detour takes a point as three floats in a row, so this relies on x, y and z lying next to each
// other in Vector3. The pointer is good only as long as the vector lives.
const float* F(const Vector3& v) {
    return &v.x;
}
Vector3 V(const float* p) {
    return {p[0], p[1], p[2]};
}

// Projects p onto the segment and clamps the parameter, so a point beyond an end is measured to
// that end. From a = (0,0,0) to b = (4,0,0), p = (6,0,0) gives 24 / 16 = 1.5, clamped to 1, and a
// distance of 2. A segment without length is measured from a.
float DistanceToSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    const Vector3 ab = b - a;
    const float lengthSquared = glm::dot(ab, ab);
    const float t =
        lengthSquared > 0 ? std::clamp(glm::dot(p - a, ab) / lengthSquared, 0.0f, 1.0f) : 0;
    return Distance(p, a + ab * t);
}

// The fewest bits that can number n items: 5 gives 3, 8 gives 3, 1 gives 0.
int Log2Ceil(int n) {
    int bits = 0;
    while ((1 << bits) < n) ++bits;
    return bits;
}

// Areas differ by cost alone, since no flag is excluded. A polygon with no flag set is still
// refused: Detour wants at least one included flag.
dtQueryFilter MakeFilter(const QueryOptions& options) {
    dtQueryFilter filter;
    filter.setIncludeFlags(0xffff);
    filter.setExcludeFlags(0);
    for (int i = 0; i < NavMeshSurface::kAreaCount; ++i)
        filter.setAreaCost(RecastArea(i), options.areaCosts[static_cast<std::size_t>(i)]);
    return filter;
}

// The square of the horizontal distance from `p` to a polygon's rectangle
// (its vertices' bounds seen from above: min x, max x, min z, max z): never
// more than the distance to any point of the polygon.
float LowerBoundSquared(const float* rect, const Vector3& p) {
    // At most one of the two differences is positive. With a rectangle from x = 2 to 5, p.x = 7
    // gives 2 and p.x = 3 gives 0. Leaving out the height keeps the result a lower bound.
    const float dx = std::max({rect[0] - p.x, 0.0f, p.x - rect[1]});
    const float dz = std::max({rect[2] - p.z, 0.0f, p.z - rect[3]});
    return dx * dx + dz * dz;
}

// Replaces a partial corridor with one to the reachable point nearest to `to`
// (written to goal); returns its length.
int NearestReachable(const dtNavMeshQuery& query, const std::vector<float>& polyRects,
                     int polysPerTile, const Vector3& to, dtPolyRef* polys, float* goal) {
    // A search that misses its end stops at the visited polygon whose portal
    // midpoint is nearest to it, which need not hold the nearest point. Every
    // visited polygon is reachable: take the one nearest to the end (the
    // first in the pool of those equally near) and follow the search's parent
    // links back to the start. The exact distance is costly; a cheap lower
    // bound rules most polygons out, once the one with the least bound has
    // set a distance to beat.
    const dtNodePool& pool = *query.getNodePool();
    const dtNavMesh& mesh = *query.getAttachedNavMesh();
    const int nodes = pool.getNodeCount();
    // Pool indices start at 1, hence the extra element; 0 stands for no node.
    std::vector<float> bounds(static_cast<std::size_t>(nodes) + 1, INFINITY);
    int first = 0;
    for (int i = 1; i <= nodes; ++i) {
        const dtNode* node = pool.getNodeAtIdx(static_cast<unsigned int>(i));
        if (!node->id || !(node->flags & (DT_NODE_OPEN | DT_NODE_CLOSED))) continue;
        unsigned int salt = 0, tile = 0, poly = 0;
        mesh.decodePolyId(node->id, salt, tile, poly);
        // The layout AssembleMesh fills: with 64 polygons per tile, polygon 5 of tile 2 has slot
        // 133, and its rectangle starts at float 532.
        const std::size_t slot =
            static_cast<std::size_t>(tile) * static_cast<std::size_t>(polysPerTile) + poly;
        bounds[static_cast<std::size_t>(i)] = LowerBoundSquared(&polyRects[slot * 4], to);
        if (!first || bounds[static_cast<std::size_t>(i)] < bounds[static_cast<std::size_t>(first)])
            first = i;
    }
    const dtNode* best = nullptr;
    int bestIndex = 0;
    float bestDistance = INFINITY;
    // Measures the exact distance and writes goal only when node i beats the best so far. A tie
    // goes to the lower index, so trying `first` ahead of its turn does not change the result.
    auto consider = [&](int i) {
        const dtNode* node = pool.getNodeAtIdx(static_cast<unsigned int>(i));
        float nearest[3];
        if (dtStatusFailed(query.closestPointOnPoly(node->id, F(to), nearest, nullptr))) return;
        const float d = glm::dot(V(nearest) - to, V(nearest) - to);
        if (d < bestDistance || (d == bestDistance && i < bestIndex)) {
            bestDistance = d;
            best = node;
            bestIndex = i;
            std::memcpy(goal, nearest, sizeof(float) * 3);
        }
    };
    if (first) consider(first);
    for (int i = 1; i <= nodes; ++i) {
        // A margin for the rounding of both figures.
        const float bound = bounds[static_cast<std::size_t>(i)];
        // Both figures are squared distances and compare directly. The best one shrinks as the
        // loop runs, so more and more polygons drop out unmeasured.
        if (i == first || !(bound <= bestDistance * 1.0001f + 1e-6f)) continue;
        consider(i);
    }
    int count = 0;
    // The start node has parent index 0, for which the pool returns null and ends the walk. The
    // list comes out goal first and is turned round below.
    for (const dtNode* n = best; n && count < kMaxPathPolys; n = pool.getNodeAtIdx(n->pidx))
        polys[count++] = n->id;
    std::reverse(polys, polys + count);
    return count;
}

// Calls `visit` with every tile that holds data.
template <class Visit>
void ForEachTile(const dtNavMesh& nav, Visit&& visit) {
    // The limit counts slots, not tiles; an unused slot has no header.
    for (int t = 0; t < nav.getMaxTiles(); ++t) {
        const dtMeshTile* tile = nav.getTile(t);
        if (tile && tile->header) visit(*tile);
    }
}

// The cores this process may run on: a process held to two cores by its
// affinity mask must not start threads for every core of the machine, or
// they crowd out the main thread they should be relieving.
unsigned AvailableCores() {
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(CPU_COUNT(&set));
#endif
    // May be 0 when the count is unknown; the clamp in buildThreads raises it to 1. Linux comes
    // here too when the affinity call fails.
    return std::thread::hardware_concurrency();
}

// A pursuer's turn rebuilds ten to twenty tiles of about the same cost;
// past eight threads they come out in hardly fewer rounds.
constexpr unsigned kDefaultMaxBuildThreads = 8;

// Includes the calling thread: a build that blocks takes one fewer as helpers. Atomic, so it may
// be set while another thread reads it.
std::atomic<int> buildThreads{
    static_cast<int>(std::clamp(AvailableCores(), 1u, kDefaultMaxBuildThreads))};

}  // namespace

// Takes effect with the next job, as the number is read when a job is created; one already running
// keeps its workers. A count below 1 becomes 1.
void SetBuildThreads(int count) {
    buildThreads = std::max(1, count);
}

int BuildThreads() {
    return buildThreads;
}

// Runs one job over all pending tiles and blocks until they are done. Callers pair results with
// tiles by index, so both must keep the same order. With 8 threads and 3 tiles, min(7, 2) gives 2
// helpers; a single tile is built by the caller alone.
std::vector<TileBuildResult> NavMeshData::BuildTiles(const TileBuildConfig& config,
                                                     const NavMeshInput& input,
                                                     const std::vector<PendingTile>& pending) {
    // A tile takes over half a millisecond, handing it to a waiting worker a
    // few microseconds: one more tile is worth another worker. The caller
    // builds one share itself.
    const std::size_t helpers = std::min(static_cast<std::size_t>(BuildThreads() - 1),
                                         pending.empty() ? 0 : pending.size() - 1);
    TileJob job(config, input, pending, static_cast<int>(helpers));
    job.Await(pending.size());
    // The results belong to the job, which ends with this function, so they are moved out.
    return std::move(job.Results());
}

// One query object serves for the whole lifetime; AssembleMesh initialises it again for each new
// mesh.
NavMeshData::NavMeshData() : query(dtAllocNavMeshQuery()) {}

NavMeshData::~NavMeshData() {
    FreeMesh();
    dtFreeNavMeshQuery(query);
}

// The tile list goes together with the mesh, or AssembleMesh could take it for a match with a mesh
// that is gone. Detour accepts null here, so calling without a mesh is fine.
void NavMeshData::FreeMesh() {
    dtFreeNavMesh(mesh);
    mesh = nullptr;
    meshTiles.clear();
}

// Looks through all kept versions, not just the current one, so a tile that returns to an earlier
// state is found again. The pointer leads into the cache and must not be held across a change to
// that tile's versions.
const NavMeshData::CachedTile* NavMeshData::FindTile(const TileKey& key, std::uint64_t hash) const {
    const auto found = tiles.find(key);
    if (found == tiles.end()) return nullptr;
    for (const CachedTile& version : found->second)
        if (version.hash == hash) return &version;
    return nullptr;
}

// The settings hash is part of each tile hash, so after a change of settings the old tiles and
// recorded failures could not match again and are dropped. Must run before ForEachInputTile and
// FindTileHere, which read configHash. The mesh stays until the next build.
void NavMeshData::ApplyConfig(const TileBuildConfig& config) {
    const std::uint64_t newConfigHash = config.Hash();
    if (newConfigHash != configHash) {
        tiles.clear();
        failedAhead.clear();
    }
    configHash = newConfigHash;
}

// Walks the grid under the bounds of all sources and link starts, and hands `visit` each tile that
// some source touches, with its links and input hash. The same PlannedTile is refilled for each
// call, so a visitor that keeps it must copy it; its links point into `input`, which must live on.
// Callers turn away an input without sources first, as the bounds would stay infinite.
template <class Visit>
void NavMeshData::ForEachInputTile(const TileBuildConfig& config, const NavMeshInput& input,
                                   Visit&& visit) const {
    Vector3 lo(INFINITY), hi(-INFINITY);
    for (const InputSource& s : input.sources) {
        lo = glm::min(lo, s.min);
        hi = glm::max(hi, s.max);
    }
    // A link belongs to the tile that holds its start, so the end does not widen the grid.
    for (const InputLink& l : input.links) {
        lo = glm::min(lo, l.start);
        hi = glm::max(hi, l.start);
    }
    const float tw = config.TileWidth();
    // floor rather than a plain cast, for negative positions: at a tile width of 10, x = -3
    // belongs to tile -1, where a cast would give 0.
    const int x0 = static_cast<int>(std::floor(lo.x / tw)),
              x1 = static_cast<int>(std::floor(hi.x / tw));
    const int z0 = static_cast<int>(std::floor(lo.z / tw)),
              z1 = static_cast<int>(std::floor(hi.z / tw));
    // The border is given in cells: 4 cells of 0.25 reach 1 unit beyond the tile on each side.
    const float pad = static_cast<float>(config.borderSize) * config.cellSize;

    PlannedTile tile;
    for (int tz = z0; tz <= z1; ++tz) {
        for (int tx = x0; tx <= x1; ++tx) {
            const TileRect rect = TileRectOf(config, tx, tz);
            // The tile's cells depend on everything within its border too.
            const float wx0 = rect.minX - pad, wx1 = rect.maxX + pad;
            const float wz0 = rect.minZ - pad, wz1 = rect.maxZ + pad;
            tile.touching.clear();
            for (int i = 0; i < static_cast<int>(input.sources.size()); ++i) {
                const InputSource& s = input.sources[static_cast<std::size_t>(i)];
                if (s.max.x < wx0 || s.min.x > wx1 || s.max.z < wz0 || s.min.z > wz1) continue;
                tile.touching.push_back(i);
            }
            // Without geometry there is nothing to walk on, so a link that starts here does not
            // make a tile by itself.
            if (tile.touching.empty()) continue;

            // Keys hold z before x, so the maps run row by row like this loop. Code that needs the
            // x index takes `second`.
            tile.key = {tz, tx};
            tile.links.clear();
            Hash hash;
            hash.Add(configHash);
            // Only sources that touch the tile count, so a change elsewhere leaves its hash alone.
            // The hash depends on order: the same sources listed differently count as a changed
            // tile.
            for (int i : tile.touching) hash.Add(input.sources[static_cast<std::size_t>(i)].hash);
            for (const InputLink& l : input.links)
                if (rect.Contains(l.start.x, l.start.z)) {
                    hash.Add(l.hash);
                    tile.links.push_back(&l);
                }
            tile.hash = hash.Value();
            visit(tile);
        }
    }
}

// Asks the own cache first, then the peers that were built with the same settings. The list may
// include this object, which is passed over. A hit in a peer stays the peer's property, so callers
// copy it.
const NavMeshData::CachedTile* NavMeshData::FindTileHere(
    const TileKey& key, std::uint64_t hash, const std::vector<const NavMeshData*>& peers) const {
    if (const CachedTile* own = FindTile(key, hash)) return own;
    for (const NavMeshData* peer : peers)
        if (peer != this && peer->configHash == configHash)
            if (const CachedTile* shared = peer->FindTile(key, hash)) return shared;
    return nullptr;
}

// Copies the triangles and areas of the touching sources into one tile input and takes the height
// range from their bounds. The links stay pointers into `input`, which must therefore outlive the
// pending tile.
PendingTile NavMeshData::PendingOf(const NavMeshInput& input, const PlannedTile& planned) {
    PendingTile pending;
    pending.key = planned.key;
    pending.hash = planned.hash;
    TileInput& tile = pending.input;
    tile.tileX = planned.key.second;
    tile.tileZ = planned.key.first;
    tile.links = planned.links;
    tile.minY = INFINITY;
    tile.maxY = -INFINITY;
    for (int i : planned.touching) {
        const InputSource& s = input.sources[static_cast<std::size_t>(i)];
        tile.minY = std::min(tile.minY, s.min.y);
        tile.maxY = std::max(tile.maxY, s.max.y);
        const auto first = static_cast<std::size_t>(s.firstTriangle);
        const auto count = static_cast<std::size_t>(s.triangleCount);
        // Three entries per triangle but one area: a source with first triangle 10 and count 4
        // gives entries 30 to 41 and areas 10 to 13. Both lists must grow in step.
        tile.triangles.insert(
            tile.triangles.end(), input.triangles.begin() + static_cast<std::ptrdiff_t>(first * 3),
            input.triangles.begin() + static_cast<std::ptrdiff_t>((first + count) * 3));
        tile.areas.insert(tile.areas.end(),
                          input.areas.begin() + static_cast<std::ptrdiff_t>(first),
                          input.areas.begin() + static_cast<std::ptrdiff_t>(first + count));
    }
    return pending;
}

// Builds up to maxTiles missing tiles into the cache, blocking until they are done, and returns
// how many are still missing beyond those. builtCount counts tiles tried, failed ones included.
int NavMeshData::BuildAhead(const TileBuildConfig& config, const NavMeshInput& input, int maxTiles,
                            const std::vector<const NavMeshData*>& peers, int& builtCount) {
    builtCount = 0;
    // Collects a running background build first, so that its tiles count as present below.
    // ApplyConfig comes after it and drops them again if the settings have changed.
    TakeAhead();
    ApplyConfig(config);
    if (input.sources.empty()) return 0;
    std::vector<PendingTile> pending;
    int remaining = 0;
    ForEachInputTile(config, input, [&](const PlannedTile& planned) {
        // Tiles that failed ahead before are passed over, or each call would spend part of its
        // share on them again.
        if (FindTileHere(planned.key, planned.hash, peers) ||
            failedAhead.count({planned.key, planned.hash}))
            return;
        if (static_cast<int>(pending.size()) < maxTiles)
            pending.push_back(PendingOf(input, planned));
        else
            ++remaining;
    });
    std::vector<TileBuildResult> built = BuildTiles(config, input, pending);
    builtCount = static_cast<int>(pending.size());
    for (std::size_t i = 0; i < pending.size(); ++i) CacheAhead(pending[i], built[i]);
    return remaining;
}

// Files a tile built early without making it current, or notes its failure so that later calls do
// not repeat it.
void NavMeshData::CacheAhead(const PendingTile& tile, TileBuildResult& built) {
    if (built.failedStage) {
        // Left to the build, which tries it again and reports the failure.
        failedAhead.insert({tile.key, tile.hash});
        return;
    }
    // Behind the version in the mesh, which stays there until a build.
    TileVersions& versions = tiles[tile.key];
    // Room is made at the back. With room to spare, versions A and B become A, new, B. A tile
    // without versions gets the new one in front, which is harmless to the mesh: Build sets the
    // front versions afresh before it assembles.
    if (versions.size() >= kVersionsPerTile) versions.pop_back();
    versions.insert(versions.begin() + (versions.empty() ? 0 : 1),
                    CachedTile{tile.hash, std::move(built.data)});
}

// Starts a background job for the missing tiles and returns their number, or 0 when there is
// nothing to build. It takes over the input because the work goes on after the call returns.
int NavMeshData::StartAhead(const TileBuildConfig& config, NavMeshInput&& input,
                            const std::vector<const NavMeshData*>& peers) {
    // One ahead build at a time: an earlier one is waited for and its tiles cached, so they are
    // not started twice.
    TakeAhead();
    retired.reset();
    ApplyConfig(config);
    if (input.sources.empty()) return 0;
    auto next = std::make_unique<AheadBuild>();
    next->config = config;
    next->configHash = configHash;
    // From here on the input is read through `next`. The argument has been moved from, and the
    // planned links must point into the copy that lives as long as the job.
    next->input = std::move(input);
    ForEachInputTile(config, next->input, [&](const PlannedTile& planned) {
        if (FindTileHere(planned.key, planned.hash, peers) ||
            failedAhead.count({planned.key, planned.hash}))
            return;
        next->tiles.push_back(PendingOf(next->input, planned));
    });
    if (next->tiles.empty()) return 0;
    // The caller's thread goes on with its frames: the workers are the
    // build's threads besides it.
    next->job =
        std::make_unique<TileJob>(next->config, next->input, next->tiles, BuildThreads() - 1);
    // Only the pointer moves; the config, input and tiles the job was given keep their addresses.
    ahead = std::move(next);
    return static_cast<int>(ahead->tiles.size());
}

// Waits for the given number of tiles; a negative count becomes 0, and without an ahead build
// nothing happens. The results stay with the job until TakeAhead moves them into the cache.
void NavMeshData::AwaitAhead(int count) {
    if (ahead) ahead->job->Await(static_cast<std::size_t>(std::max(0, count)));
}

// Waits for the whole ahead build and moves its tiles into the cache. `ahead` is emptied first, so
// a second call returns at once.
void NavMeshData::TakeAhead() {
    if (!ahead) return;
    const std::unique_ptr<AheadBuild> done = std::move(ahead);
    done->job->Await(done->tiles.size());
    // Tiles for other settings would never be asked for again.
    if (done->configHash != configHash) return;
    std::vector<TileBuildResult>& results = done->job->Results();
    for (std::size_t i = 0; i < done->tiles.size(); ++i) CacheAhead(done->tiles[i], results[i]);
}

// Brings cache and mesh in line with the input. A tile comes from the own cache, a peer or the
// store, in this order, and is rasterised only when all of them miss. `next` collects the outcome
// and replaces `tiles` at the end. True means that the mesh was assembled and no tile failed;
// after failures the mesh still holds the other tiles.
bool NavMeshData::Build(const TileBuildConfig& config, const NavMeshInput& input,
                        NavMeshBuildStats& stats, const std::vector<const NavMeshData*>& peers,
                        NavMeshTileStore* store) {
    stats = {};
    stats.sources = static_cast<int>(input.sources.size());
    ApplyConfig(config);

    linkOwners.clear();
    // Detour keeps only a user id per connection; CalculatePath uses this map to get from it to
    // the link component.
    for (const InputLink& l : input.links) linkOwners[l.userId] = Ref<OffMeshLink>(l.owner);

    // An empty scene is a success without a mesh, after which the queries return false.
    if (input.sources.empty()) {
        ahead.reset();
        failedAhead.clear();
        tiles.clear();
        FreeMesh();
        stats.succeeded = true;
        return true;
    }

    // Kept for CalculatePath, which sizes its widest search by them.
    boundsMin = Vector3(INFINITY);
    boundsMax = Vector3(-INFINITY);
    for (const InputSource& s : input.sources) {
        boundsMin = glm::min(boundsMin, s.min);
        boundsMax = glm::max(boundsMax, s.max);
    }
    for (const InputLink& l : input.links) {
        boundsMin = glm::min(boundsMin, l.start);
        boundsMax = glm::max(boundsMax, l.start);
    }

    std::map<TileKey, TileVersions> next;
    // Keeps `current` in front of the tile's older versions.
    auto keep = [&](const TileKey& key, CachedTile current) {
        TileVersions& versions = next[key];
        versions.push_back(std::move(current));
        const auto old = tiles.find(key);
        if (old == tiles.end()) return;
        // Old versions A, B, C with B now current give B, A, C, cut off at kVersionsPerTile; the
        // current hash is not listed twice.
        for (CachedTile& version : old->second) {
            if (versions.size() >= kVersionsPerTile) break;
            if (version.hash != versions.front().hash) versions.push_back(std::move(version));
        }
    };
    std::vector<PlannedTile> misses;
    ForEachInputTile(config, input, [&](const PlannedTile& planned) {
        ++stats.tiles;
        const TileKey& key = planned.key;
        if (const CachedTile* own = FindTile(key, planned.hash)) {
            // The old map goes after this build; the husk left behind
            // keeps its hash, so keep() passes over it.
            keep(key, std::move(*const_cast<CachedTile*>(own)));
            ++stats.tilesReused;
            return;
        }
        // The own versions have just been ruled out, so a hit is a peer's and is copied.
        if (const CachedTile* shared = FindTileHere(key, planned.hash, peers)) {
            keep(key, *shared);
            ++stats.tilesShared;
            return;
        }
        if (const std::vector<unsigned char>* stored =
                store ? store->Find(key.second, key.first, planned.hash) : nullptr) {
            // An empty vector is a hit as well: a tile known to have no polygons is not built
            // again.
            keep(key, CachedTile{planned.hash, *stored});
            ++stats.tilesStored;
            return;
        }
        misses.push_back(planned);
    });
    // Builds the given tiles and adds those that succeed to `next` and the store. Runs for the
    // misses, and again for held tiles that failed ahead.
    auto rasterise = [&](const std::vector<PlannedTile>& planned) {
        std::vector<PendingTile> pending;
        pending.reserve(planned.size());
        for (const PlannedTile& p : planned) pending.push_back(PendingOf(input, p));
        stats.tilesRebuilt += static_cast<int>(pending.size());
        std::vector<TileBuildResult> built = BuildTiles(config, input, pending);
        for (std::size_t i = 0; i < pending.size(); ++i) {
            const TileKey& key = pending[i].key;
            if (built[i].failedStage) {
                // Not cached: the next build tries the tile again.
                stats.failures.push_back(
                    {key.second, key.first, built[i].failedStage, std::move(built[i].detail)});
                continue;
            }
            if (store) store->Add(key.second, key.first, pending[i].hash, built[i].data);
            keep(key, CachedTile{pending[i].hash, std::move(built[i].data)});
        }
    };
    // Tiles started ahead are waited for when the build needs one of them,
    // after it has rasterised the others meanwhile; else they are left to
    // finish on their own: the scene moved on since their start.
    std::vector<PlannedTile> held;
    if (ahead) {
        // Tiles the ahead build does not hold stay in front, held ones move behind `begin`, and
        // both groups keep their grid order. After a change of settings the hashes differ, so none
        // is held.
        const auto begin = std::stable_partition(
            misses.begin(), misses.end(),
            [&](const PlannedTile& m) { return !ahead->Holds(m.key, m.hash); });
        held.assign(std::make_move_iterator(begin), std::make_move_iterator(misses.end()));
        misses.erase(begin, misses.end());
        if (held.empty()) {
            ahead->job->Stop();
            // Parked rather than waited for; the next StartAhead lets go of it.
            retired = std::move(ahead);
        }
    }
    rasterise(misses);
    if (!held.empty()) {
        // Puts the ahead results into the old `tiles`, where the loop looks them up. It must run
        // before that map is replaced below.
        TakeAhead();
        std::vector<PlannedTile> failed;
        for (const PlannedTile& planned : held) {
            if (CachedTile* own = const_cast<CachedTile*>(FindTile(planned.key, planned.hash))) {
                keep(planned.key, std::move(*own));
                ++stats.tilesReused;
            } else {
                failed.push_back(planned);  // tried again, for the failure to be reported
            }
        }
        rasterise(failed);
    }
    // This build has tried the tiles itself, so ahead builds may attempt them anew.
    failedAhead.clear();
    // Tiles that left the input are not in `next` and go with the old map. AssembleMesh reads the
    // front versions from `tiles`, so the swap has to come first.
    tiles = std::move(next);
    // AssembleMesh stands on the left of && so that it runs even when tiles have failed.
    stats.succeeded = AssembleMesh(config, stats) && stats.failures.empty();
    return stats.succeeded;
}

// Makes the Detour mesh from the front version of each tile, the rectangles NearestReachable
// needs, and a query ready for use. No tile with polygons is a success without a mesh; each false
// return leaves no mesh either.
bool NavMeshData::AssembleMesh(const TileBuildConfig& config, NavMeshBuildStats& stats) {
    int withPolys = 0, maxPolys = 1;
    for (const auto& [key, versions] : tiles) {
        const CachedTile& tile = versions.front();
        // Such a tile has no polygons and no header to read.
        if (tile.data.empty()) continue;
        const auto* header = reinterpret_cast<const dtMeshHeader*>(tile.data.data());
        ++withPolys;
        maxPolys = std::max(maxPolys, header->polyCount);
        stats.polygons += header->polyCount;
        stats.offMeshLinks += header->offMeshConCount;
    }
    // The figures are complete before the early return below, so they are right for a mesh that is
    // kept too.
    stats.tilesWithPolygons = withPolys;
    std::vector<std::pair<TileKey, std::uint64_t>> assembled;
    assembled.reserve(tiles.size());
    for (const auto& [key, versions] : tiles) assembled.emplace_back(key, versions.front().hash);
    // The searches switch pieces on and back off, and the turn's first
    // rebuild often finds nothing new: the same tiles give the same mesh.
    if (mesh && assembled == meshTiles) return true;

    // Else a fresh dtNavMesh: Detour's links between polygons then come out
    // in the same order as after a build from nothing, and so do the
    // searches' tie-breaks and the paths.
    FreeMesh();
    if (withPolys == 0) return true;

    // 100 tiles of up to 300 polygons need 7 + 9 = 16 bits and fit; 5000 tiles of up to 1000 need
    // 13 + 10 = 23 and do not.
    const int tileBits = Log2Ceil(withPolys), polyBits = Log2Ceil(maxPolys);
    if (tileBits + polyBits > kRefIndexBits) {
        Log::Error("NavMeshSurface: " + std::to_string(withPolys) + " tiles of up to " +
                   std::to_string(maxPolys) +
                   " polygons are too many for 32-bit references; use larger tiles");
        return false;
    }
    dtNavMeshParams params{};
    // ForEachInputTile numbers tiles from the world origin, so the mesh must start there too.
    params.orig[0] = params.orig[1] = params.orig[2] = 0;
    params.tileWidth = params.tileHeight = config.TileWidth();
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;
    mesh = dtAllocNavMesh();
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        Log::Error("NavMeshSurface: cannot create the navigation mesh");
        FreeMesh();
        return false;
    }
    for (const auto& [key, versions] : tiles) {
        const CachedTile& tile = versions.front();
        if (tile.data.empty()) continue;
        const int size = static_cast<int>(tile.data.size());
        // addTile writes its links into the data, so the cache keeps its own bytes and the mesh
        // gets a copy. DT_TILE_FREE_DATA makes the mesh release it with dtFree, hence dtAlloc.
        auto* copy = static_cast<unsigned char*>(dtAlloc(tile.data.size(), DT_ALLOC_PERM));
        std::memcpy(copy, tile.data.data(), tile.data.size());
        if (dtStatusFailed(mesh->addTile(copy, size, DT_TILE_FREE_DATA, 0, nullptr))) {
            // A rejected tile was not taken over by the mesh, so the copy is freed here. The
            // others still go in.
            dtFree(copy);
            Log::Error("NavMeshSurface: tile (" + std::to_string(key.second) + ", " +
                       std::to_string(key.first) + ") was rejected");
        }
    }
    polysPerTile = params.maxPolys;
    // Laid out by Detour's tile slots, so a polygon reference leads straight to its rectangle;
    // unused slots keep zeros.
    polyRects.assign(
        static_cast<std::size_t>(params.maxTiles) * static_cast<std::size_t>(params.maxPolys) * 4,
        0.0f);
    for (int t = 0; t < mesh->getMaxTiles(); ++t) {
        // The cast picks the const getTile, which is public; Detour's other overload is private.
        const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh)->getTile(t);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            float* rect = &polyRects[(static_cast<std::size_t>(t) * params.maxPolys + p) * 4];
            rect[0] = rect[2] = INFINITY;
            rect[1] = rect[3] = -INFINITY;
            for (int j = 0; j < poly.vertCount; ++j) {
                const float* v = &tile->verts[poly.verts[j] * 3];
                rect[0] = std::min(rect[0], v[0]);
                rect[1] = std::max(rect[1], v[0]);
                rect[2] = std::min(rect[2], v[2]);
                rect[3] = std::max(rect[3], v[2]);
            }
        }
    }
    if (dtStatusFailed(query->init(mesh, kMaxSearchNodes))) {
        FreeMesh();
        return false;
    }
    // Recorded only after everything has worked, so that a failed assembly is tried again at the
    // next build.
    meshTiles = std::move(assembled);
    return true;
}

// Snaps both ends to the mesh, finds a corridor of polygons and pulls it into corners. False
// leaves the path empty: no mesh, or no polygon for one of the ends. An end that cannot be reached
// still gives true, with a partial path to the reachable point nearest to it.
bool NavMeshData::CalculatePath(const Vector3& from, const Vector3& to, const QueryOptions& options,
                                NavMeshPath& path) const {
    path.Clear();
    if (!mesh) return false;
    const dtQueryFilter filter = MakeFilter(options);

    dtPolyRef startRef = 0;
    float startPos[3];
    query->findNearestPoly(F(from), F(options.extents), &filter, &startRef, startPos);
    if (!startRef) return false;

    dtPolyRef endRef = 0;
    float endPos[3];
    query->findNearestPoly(F(to), F(options.extents), &filter, &endRef, endPos);
    if (!endRef) {
        // Far off the mesh: the nearest point anywhere will do.
        const Vector3 reach = glm::max(glm::abs(to - boundsMin), glm::abs(to - boundsMax)) + 1.0f;
        // Each half extent is the larger distance to the two bounds plus 1, so the box covers the
        // whole input: for bounds 0 to 10 and to.x = 15 it is max(15, 5) + 1 = 16.
        query->findNearestPoly(F(to), F(reach), &filter, &endRef, endPos);
        if (!endRef) return false;
    }

    dtPolyRef polys[kMaxPathPolys];
    int polyCount = 0;
    query->findPath(startRef, endRef, startPos, endPos, &filter, polys, &polyCount, kMaxPathPolys);
    if (polyCount == 0) return false;

    // When the end is out of reach, findPath still returns a corridor to where it got closest, so
    // the last polygon tells the two cases apart.
    const bool reached = polys[polyCount - 1] == endRef;
    float goal[3] = {endPos[0], endPos[1], endPos[2]};
    // Reads the nodes findPath left in the query's pool, so no other search may come in between.
    if (!reached) polyCount = NearestReachable(*query, polyRects, polysPerTile, to, polys, goal);

    float straight[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    int count = 0;
    // refs[i] is the polygon entered at corner i; at the start of a link it is the link's own
    // polygon, which the loop below relies on.
    query->findStraightPath(startPos, goal, polys, polyCount, straight, flags, refs, &count,
                            kMaxCorners, 0);

    path.corners.reserve(static_cast<std::size_t>(count) + 2);
    // Detour emits a corner wherever a portal's end touches the line, on tile
    // edges too; a corner in line with its neighbours says nothing and goes.
    // Start, end and link ends stay.
    std::vector<bool> pinned;
    pinned.reserve(path.corners.capacity());
    auto append = [&](const Vector3& corner, bool pin) {
        const std::size_t n = path.corners.size();
        // Takes out the last corner when it lies within 1e-3 of the line between its neighbours:
        // (0,0,0), (1,0,0), (2,0,0) keeps the first and the last.
        if (n >= 2 && !pinned[n - 1] &&
            DistanceToSegment(path.corners[n - 1], path.corners[n - 2], corner) < 1e-3f) {
            path.corners.pop_back();
            pinned.pop_back();
        }
        path.corners.push_back(corner);
        pinned.push_back(pin);
    };
    // Carries over to the next corner when that one is itself a landing point and must not be
    // thinned out.
    bool pinNext = false;
    for (int i = 0; i < count; ++i) {
        Vector3 corner = V(&straight[i * 3]);
        const bool linkStart = (flags[i] & DT_STRAIGHTPATH_OFFMESH_CONNECTION) != 0;
        const bool endpoint = (flags[i] & (DT_STRAIGHTPATH_START | DT_STRAIGHTPATH_END)) != 0;
        if (!linkStart && !endpoint) {
            // Portal corners carry the coarse polygon height; the detail mesh is truer.
            float h;
            if (dtStatusSucceed(query->getPolyHeight(refs[i], &straight[i * 3], &h))) corner.y = h;
        }
        append(corner, linkStart || endpoint || pinNext);
        pinNext = false;
        if (!linkStart) continue;

        // Detour tells by the polygon before the link which end is entered, since a two-way link
        // can be taken from either. 0 means the corridor has none before it.
        const int at = static_cast<int>(std::find(polys, polys + polyCount, refs[i]) - polys);
        const dtPolyRef previous = at > 0 && at < polyCount ? polys[at - 1] : 0;
        float linkStartPos[3], linkEndPos[3];
        if (dtStatusFailed(mesh->getOffMeshConnectionPolyEndPoints(previous, refs[i], linkStartPos,
                                                                   linkEndPos)))
            continue;
        NavMeshPathLink link;
        // The corner just appended is pinned, and append removes only unpinned corners at the end,
        // so this index stays valid.
        link.startCorner = path.corners.size() - 1;
        if (const dtOffMeshConnection* con = mesh->getOffMeshConnectionByRef(refs[i])) {
            const auto owner = linkOwners.find(con->userId);
            // Without a known owner the link is still listed, with its component left unset.
            if (owner != linkOwners.end()) link.link = owner->second;
        }
        path.offMeshLinks.push_back(link);
        // The straight path may skip the landing point when it lines up with
        // the next corner; an agent needs it to know where the link ends.
        const Vector3 landing = V(linkEndPos);
        if (i + 1 >= count || Distance(V(&straight[(i + 1) * 3]), landing) > 1e-3f)
            append(landing, true);
        else
            pinNext = true;
    }

    // A complete path needs more than a corridor to the end polygon: the snap must also have moved
    // the target no farther than the tolerances. With onMeshHorizontal at 0.5, a target snapped 2
    // units sideways gives a partial path.
    const Vector3 snapped = V(endPos);
    const float horizontal = glm::length(Vector2(to.x - snapped.x, to.z - snapped.z));
    const bool onMesh = horizontal <= options.onMeshHorizontal &&
                        std::abs(to.y - snapped.y) <= options.onMeshVertical;
    path.status =
        reached && onMesh ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    return true;
}

// Finds the nearest mesh point within maxDistance. Detour searches a box, so the distance is
// checked again: for maxDistance 1, a point off by (0.9, 0, 0.9) is inside the box but 1.27 away,
// and is refused. A miss leaves hit at its defaults.
bool NavMeshData::SamplePosition(const Vector3& point, float maxDistance,
                                 const QueryOptions& options, NavMeshHit& hit) const {
    hit = {};
    if (!mesh || maxDistance <= 0) return false;
    const dtQueryFilter filter = MakeFilter(options);
    const Vector3 extents(maxDistance);
    dtPolyRef ref = 0;
    float nearest[3];
    query->findNearestPoly(F(point), F(extents), &filter, &ref, nearest);
    if (!ref) return false;
    const float distance = Distance(point, V(nearest));
    if (distance > maxDistance) return false;
    hit.hit = true;
    hit.position = V(nearest);
    hit.distance = distance;
    // Fixed at up; the slope of the polygon is not looked at.
    hit.normal = Vectors::Up;
    return true;
}

// Follows the surface from the snapped start towards `to` and returns true when something stops
// it. False has two meanings: without a mesh or a start polygon hit keeps its defaults, while on a
// clear way it carries the position and distance of the end.
bool NavMeshData::Raycast(const Vector3& from, const Vector3& to, const QueryOptions& options,
                          NavMeshHit& hit) const {
    hit = {};
    if (!mesh) return false;
    const dtQueryFilter filter = MakeFilter(options);
    dtPolyRef startRef = 0;
    float startPos[3];
    query->findNearestPoly(F(from), F(options.extents), &filter, &startRef, startPos);
    if (!startRef) return false;
    dtRaycastHit rayHit{};
    query->raycast(startRef, startPos, F(to), &filter, 0, &rayHit);
    const Vector3 start = V(startPos);
    // Detour's mark for a ray that met no wall; otherwise t is the fraction of the way covered.
    if (rayHit.t == FLT_MAX) {
        hit.position = to;
        hit.distance = Distance(start, to);
        return false;
    }
    hit.hit = true;
    // With t = 0.25 on a way of 8 units the hit is 2 units from the start. The height follows the
    // straight line, not the mesh.
    hit.position = start + (to - start) * rayHit.t;
    hit.normal = V(rayHit.hitNormal);
    hit.distance = Distance(start, hit.position);
    return true;
}

// Lists the edges of the ground polygons, leaving out link polygons. An edge two polygons of one
// tile share comes out once; an edge on a tile border is listed by each tile that has it.
std::vector<NavMeshEdge> NavMeshData::PolygonEdges() const {
    std::vector<NavMeshEdge> edges;
    if (!mesh) return edges;
    ForEachTile(*mesh, [&edges](const dtMeshTile& tile) {
        for (int p = 0; p < tile.header->polyCount; ++p) {
            const dtPoly& poly = tile.polys[p];
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            for (int j = 0; j < poly.vertCount; ++j) {
                const unsigned short nei = poly.neis[j];
                bool boundary = nei == 0;
                // A border edge counts as boundary until one of the polygon's links shows that a
                // neighbouring tile joins it.
                if (nei & DT_EXT_LINK) {
                    boundary = true;
                    for (unsigned int k = poly.firstLink; k != DT_NULL_LINK; k = tile.links[k].next)
                        if (tile.links[k].edge == j) boundary = false;
                } else if (nei != 0 && nei - 1 < p) {
                    // neis counts from 1: for polygon 5 a value of 3 means polygon 2, which has
                    // already added this edge.
                    continue;  // drawn from the other side
                }
                NavMeshEdge e;
                e.from = V(&tile.verts[poly.verts[j] * 3]);
                e.to = V(&tile.verts[poly.verts[(j + 1) % poly.vertCount] * 3]);
                e.boundary = boundary;
                edges.push_back(e);
            }
        }
    });
    return edges;
}

// Takes the ends stored with each connection, start in the first three floats and end in the last
// three, whether or not Detour could join them to the mesh.
std::vector<NavMeshEdge> NavMeshData::LinkSegments() const {
    std::vector<NavMeshEdge> segments;
    if (!mesh) return segments;
    ForEachTile(*mesh, [&segments](const dtMeshTile& tile) {
        for (int i = 0; i < tile.header->offMeshConCount; ++i) {
            const dtOffMeshConnection& con = tile.offMeshCons[i];
            segments.push_back({V(&con.pos[0]), V(&con.pos[3]), false});
        }
    });
    return segments;
}

}  // namespace Platform::NavigationDetail
