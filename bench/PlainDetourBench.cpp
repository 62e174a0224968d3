// The baseline for the path search: plain Detour queries on the same tiles
// the surface builds for the benchmarks' walled level, with none of the
// surface's work around them (nearest polygons, the corridor, its corners).
// BM_NavCalculatePath over BM_PlainDetourPath, same arguments, is the cost
// of our wrapper.
//   lurkwood_bench --benchmark_filter='CalculatePath|PlainDetour'
#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "WalledLevel.hpp"
#include "platform/navigation/detail/NavMeshInput.hpp"
#include "platform/navigation/detail/NavMeshSettings.hpp"
#include "platform/navigation/detail/NavMeshTileBuilder.hpp"

using namespace Platform;
using Bench::WalledLevel;

namespace {

namespace Nav = Platform::NavigationDetail;

constexpr int kMaxPolys = 1024;
constexpr int kMaxCorners = 256;

// The level's tiles, built by the surface's own tile builder and put into a
// Detour mesh of their own.
class PlainMesh {
public:
    explicit PlainMesh(const NavMeshSurface& surface) {
        const Nav::TileBuildConfig config = Nav::BuildConfigOf(surface);
        Nav::NavMeshInput input;
        Nav::CollectNavMeshInput(Nav::CollectSettingsOf(surface), input);
        std::vector<std::vector<unsigned char>> tiles;
        const float tw = config.TileWidth();
        for (int tz = -1; tz * tw < 31; ++tz)
            for (int tx = -1; tx * tw < 31; ++tx) {
                Nav::TileInput tile;
                tile.tileX = tx;
                tile.tileZ = tz;
                tile.minY = -1;
                tile.maxY = 3;
                tile.triangles = input.triangles;
                tile.areas = input.areas;
                Nav::TileBuildResult built = Nav::BuildTile(config, input, tile);
                if (!built.data.empty()) tiles.push_back(std::move(built.data));
            }
        dtNavMeshParams params{};
        params.tileWidth = params.tileHeight = tw;
        params.maxTiles = 256;
        params.maxPolys = 1 << 14;
        mesh = dtAllocNavMesh();
        mesh->init(&params);
        for (const auto& t : tiles) {
            auto* copy = static_cast<unsigned char*>(dtAlloc(t.size(), DT_ALLOC_PERM));
            std::memcpy(copy, t.data(), t.size());
            mesh->addTile(copy, static_cast<int>(t.size()), DT_TILE_FREE_DATA, 0, nullptr);
            polygons += reinterpret_cast<const dtMeshHeader*>(t.data())->polyCount;
        }
        query = dtAllocNavMeshQuery();
        query->init(mesh, 4096);
        filter.setIncludeFlags(0xffff);
        filter.setExcludeFlags(0);
    }
    ~PlainMesh() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
    PlainMesh(const PlainMesh&) = delete;
    PlainMesh& operator=(const PlainMesh&) = delete;

    // Detour's own route: nearest polygons, the corridor, its corners.
    int Path(const Vector3& from, const Vector3& to, const Vector3& extents) {
        dtPolyRef startRef = 0, endRef = 0;
        float startPos[3], endPos[3];
        query->findNearestPoly(&from.x, &extents.x, &filter, &startRef, startPos);
        query->findNearestPoly(&to.x, &extents.x, &filter, &endRef, endPos);
        int count = 0;
        query->findPath(startRef, endRef, startPos, endPos, &filter, polys, &count, kMaxPolys);
        if (count == 0) return 0;
        if (polys[count - 1] != endRef)
            query->closestPointOnPoly(polys[count - 1], endPos, endPos, nullptr);
        int corners = 0;
        query->findStraightPath(startPos, endPos, polys, count, straight, flags, refs, &corners,
                                kMaxCorners, 0);
        return corners;
    }

    int polygons = 0;

private:
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    dtPolyRef polys[kMaxPolys];
    float straight[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
};

// Arguments as BM_NavCalculatePath's: cell size in centimetres, partial.
void BM_PlainDetourPath(benchmark::State& state) {
    const bool partial = state.range(1) != 0;
    WalledLevel level(static_cast<float>(state.range(0)) / 100);
    if (partial) level.AddPen();
    PlainMesh plain(*level.surface);
    const Vector3 to = partial ? WalledLevel::kInsidePen : WalledLevel::kFarCorner;
    int corners = 0;
    for (auto _ : state) {
        corners = plain.Path(WalledLevel::kStart, to, level.surface->queryExtents);
        benchmark::DoNotOptimize(corners);
    }
    state.counters["corners"] = corners;
    state.counters["polygons"] = plain.polygons;
}
BENCHMARK(BM_PlainDetourPath)
    ->ArgNames({"cell_cm", "partial"})
    ->ArgsProduct({{20, 10}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
