// Navigation cost on a 30 x 30 m walled level with 30 crates: a full build,
// a rebuild after switching one ladder-sized ramp, and a path across; in the
// surface's default cells of 0.2 m and in the levels' cells of 0.1 m (the
// last argument, in centimetres).
//   lurkwood_bench --benchmark_filter=Nav --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/log/Log.hpp"
#include "platform/navigation/NavMeshPiece.hpp"
#include "platform/navigation/NavMeshSurface.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/Layers.hpp"

using namespace Platform;

namespace {

constexpr int kCanClimbLayer = 8;

class WalledLevel {
public:
    explicit WalledLevel(float cellSize) {
        Log::SetConsoleEnabled(false);
        if (Layers::NameToLayer("CanClimb") < 0) Layers::Define("CanClimb", kCanClimbLayer);
        const int climb = Layers::NameToLayer("CanClimb");

        Box({15, -0.5f, 15}, {30, 1, 30}, 0);
        // The outer walls, then long inner walls with doorways; two of them
        // can be climbed with a ladder.
        Box({15, 1.5f, 0.2f}, {30, 3, 0.4f}, 0);
        Box({15, 1.5f, 29.8f}, {30, 3, 0.4f}, 0);
        Box({0.2f, 1.5f, 15}, {0.4f, 3, 30}, 0);
        Box({29.8f, 1.5f, 15}, {0.4f, 3, 30}, 0);
        Box({6, 1.5f, 11.5f}, {12, 3, 0.4f}, climb);
        Box({22.5f, 1.5f, 11.5f}, {15, 3, 0.4f}, 0);
        Box({9, 1.5f, 20}, {18, 3, 0.4f}, climb);
        Box({25.5f, 1.5f, 20}, {9, 3, 0.4f}, 0);
        Box({15, 1.5f, 26.5f}, {0.4f, 3, 7}, 0);

        // Crates on a fixed pseudo-random scatter, clear of the inner walls.
        std::uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int placed = 0; placed < 30;) {
            const float x = 2 + next() * 26, z = 2 + next() * 26;
            if (std::abs(z - 11.5f) < 1.5f || std::abs(z - 20) < 1.5f) continue;
            if (std::abs(x - 15) < 1.5f && z > 22) continue;
            Box({x, 0.5f, z}, {1, 1, 1}, 0);
            ++placed;
        }

        // Set-up ladders' ways up the climbable walls, switched off. Tiles are
        // 6.4 m in 0.2 m cells; there the first ramp lies inside one tile, the
        // second across a tile edge, the third at a tile corner.
        ladders[0] = Ladder({9.6f, 1.5f, 9.8f});
        ladders[1] = Ladder({6.4f, 1.5f, 9.8f});
        ladders[2] = Ladder({12.8f, 1.5f, 18.3f});

        surface = engine.CreateGameObject("NavMesh")->AddComponent<NavMeshSurface>();
        surface->cellSize = cellSize;
        engine.Step(1.0f / 60);
    }

    Engine engine;
    NavMeshSurface* surface = nullptr;
    GameObject* ladders[3] = {};

private:
    // A ramp of 0.8 x 3 m rising 3 m toward +Z, centred at `center`.
    GameObject* Ladder(const Vector3& center) {
        GameObject* o = engine.CreateGameObject("LadderWay");
        o->transform().SetPosition(center);
        auto* piece = o->AddComponent<NavMeshPiece>();
        piece->shape = NavMeshPieceShape::Ramp;
        piece->size = {0.8f, 3, 3};
        o->SetActive(false);
        return o;
    }

    void Box(const Vector3& center, const Vector3& size, int layer) {
        GameObject* o = engine.CreateGameObject("Box");
        o->SetLayer(layer);
        o->transform().SetPosition(center);
        o->AddComponent<BoxCollider>()->size = size;
    }
};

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

void BM_NavCalculatePath(benchmark::State& state) {
    WalledLevel level(CellSize(state));
    level.surface->BuildNavMesh();
    NavMeshPath path;
    for (auto _ : state) {
        level.surface->CalculatePath({2, 0, 2}, {28, 0, 28}, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
    state.counters["corners"] = static_cast<double>(path.corners.size());
    state.counters["complete"] = path.status == NavMeshPathStatus::PathComplete ? 1 : 0;
}
BENCHMARK(BM_NavCalculatePath)->ArgName("cell_cm")->Arg(20)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
