// Navigation cost on a 30 x 30 m walled level with 30 crates: a full build,
// the same start taken from a file of stored tiles (as a level's start is
// after its first run), a rebuild after switching one ladder-sized ramp or
// moving a crate, and a path across or into a closed pen; in the
// surface's default cells of 0.2 m and in the levels' cells of 0.1 m (the
// last argument, in centimetres).
//   lurkwood_bench --benchmark_filter=Nav --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <filesystem>

#include "WalledLevel.hpp"
#include "platform/navigation/NavMeshTileStore.hpp"

using namespace Platform;
using Bench::WalledLevel;

namespace {

// The cell size given in centimetres as the benchmark's argument `index`.
float CellSize(const benchmark::State& state, int index = 0) {
    return static_cast<float>(state.range(index)) / 100;
}

void BM_NavFullBuild(benchmark::State& state) {
    WalledLevel level(CellSize(state));
    for (auto _ : state) {
        level.surface->RemoveData();
        level.surface->BuildNavMesh();
    }
    state.counters["tiles"] = level.surface->LastBuildStats().tiles;
    state.counters["polygons"] = level.surface->LastBuildStats().polygons;
}
BENCHMARK(BM_NavFullBuild)->ArgName("cell_cm")->Arg(20)->Arg(10)->Unit(benchmark::kMillisecond);

// Read, checked and taken whole, then left unwritten: nothing changed.
void BM_NavStartFromStoredTiles(benchmark::State& state) {
    WalledLevel level(CellSize(state));
    const auto file = std::filesystem::temp_directory_path() / "lurkwood-bench.navtiles";
    std::filesystem::remove(file);
    auto start = [&] {
        NavMeshTileStore store(file);
        store.Load();
        level.surface->RemoveData();
        level.surface->UseTileStore(&store);
        level.surface->BuildNavMesh();
        level.surface->UseTileStore(nullptr);
        store.Save();
    };
    start();
    for (auto _ : state) start();
    state.counters["tilesStored"] = level.surface->LastBuildStats().tilesStored;
    state.counters["tilesRebuilt"] = level.surface->LastBuildStats().tilesRebuilt;
    std::filesystem::remove(file);
}
BENCHMARK(BM_NavStartFromStoredTiles)
    ->ArgName("cell_cm")
    ->Arg(20)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond);

void BM_NavRebuildAfterLadderPiece(benchmark::State& state) {
    WalledLevel level(CellSize(state, 1));
    level.surface->BuildNavMesh();
    GameObject& ladder = *level.ladders[state.range(0)];
    int rebuilt = 0;
    for (auto _ : state) {
        ladder.SetActive(!ladder.ActiveSelf());
        level.surface->BuildNavMesh();
        rebuilt = level.surface->LastBuildStats().tilesRebuilt;
    }
    state.counters["tilesRebuilt"] = rebuilt;
}
// Arguments: the ramp inside one tile, across a tile edge, at a tile corner;
// the cell size.
BENCHMARK(BM_NavRebuildAfterLadderPiece)
    ->ArgNames({"ramp", "cell_cm"})
    ->ArgsProduct({{0, 1, 2}, {20, 10}})
    ->Unit(benchmark::kMillisecond);

void BM_NavRebuildUnchanged(benchmark::State& state) {
    WalledLevel level(CellSize(state));
    level.surface->BuildNavMesh();
    for (auto _ : state) level.surface->BuildNavMesh();
    state.counters["tilesRebuilt"] = level.surface->LastBuildStats().tilesRebuilt;
}
BENCHMARK(BM_NavRebuildUnchanged)
    ->ArgName("cell_cm")
    ->Arg(20)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond);

// A path across the level (complete), and one into the closed pen (partial:
// the search runs out of the level and ends at the nearest reachable point).
void BM_NavCalculatePath(benchmark::State& state) {
    const bool partial = state.range(1) != 0;
    WalledLevel level(CellSize(state));
    if (partial) level.AddPen();
    level.surface->BuildNavMesh();
    const Vector3 to = partial ? WalledLevel::kInsidePen : WalledLevel::kFarCorner;
    NavMeshPath path;
    for (auto _ : state) {
        level.surface->CalculatePath(WalledLevel::kStart, to, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
    state.counters["corners"] = static_cast<double>(path.corners.size());
    state.counters["complete"] = path.status == NavMeshPathStatus::PathComplete ? 1 : 0;
}
BENCHMARK(BM_NavCalculatePath)
    ->ArgNames({"cell_cm", "partial"})
    ->ArgsProduct({{20, 10}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// A crate moved to a place it has not been before: the tiles around both
// places are rasterised again (none of them is in the cache).
void BM_NavRebuildAfterCrateMoves(benchmark::State& state) {
    WalledLevel level(CellSize(state));
    GameObject* crate = level.Box({4, 0.5f, 4}, {1, 1, 1});
    level.surface->BuildNavMesh();
    int rebuilt = 0;
    float x = 4;
    for (auto _ : state) {
        x = x > 26 ? 4 : x + 0.37f;
        crate->transform().SetPosition({x, 0.5f, 4});
        level.surface->BuildNavMesh();
        rebuilt = level.surface->LastBuildStats().tilesRebuilt;
    }
    state.counters["tilesRebuilt"] = rebuilt;
}
BENCHMARK(BM_NavRebuildAfterCrateMoves)
    ->ArgName("cell_cm")
    ->Arg(20)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond);

}  // namespace
