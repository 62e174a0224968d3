// Cost of the physics step in a level-sized scene.
//   lurkwood_bench --benchmark_repetitions=5 --benchmark_filter=Physics
// per_step is the time of one fixed step (sync, simulation, pose write-back,
// callbacks), averaged over 600 steps: bodies falling, landing and settling.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/log/Log.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/scene/Engine.hpp"

using namespace Platform;

namespace {

constexpr float kFixedStep = 0.02f;  // one frame of this length is one fixed step
constexpr int kSteps = 600;

GameObject* StaticBox(Engine& engine, GameObject* level, const Vector3& at, const Vector3& size) {
    GameObject* o = engine.CreateGameObject("Static", level);
    o->transform().SetPosition(at);
    o->AddComponent<BoxCollider>()->size = size;
    return o;
}

// A 30 x 30 level: floor, outer walls and a few inner ones; 30 crates standing
// on the floor and 70 boxes and capsules dropped among them: 100 bodies.
void BuildLevel(Engine& engine) {
    GameObject* level = engine.CreateGameObject("Level");
    StaticBox(engine, level, {0, -0.5f, 0}, {30, 1, 30});
    for (const float side : {-15.0f, 15.0f}) {
        StaticBox(engine, level, {side, 1.5f, 0}, {0.5f, 3, 30});
        StaticBox(engine, level, {0, 1.5f, side}, {30, 3, 0.5f});
    }
    for (int i = 0; i < 6; ++i)
        StaticBox(engine, level, {-10.0f + 4 * i, 1, (i % 2) ? 5.0f : -5.0f}, {0.5f, 2, 8});
    int made = 0;
    for (int i = 0; i < 30; ++i, ++made) {
        GameObject* crate = engine.CreateGameObject("Crate " + std::to_string(i), level);
        crate->transform().SetPosition({-12.0f + (i % 6) * 4.5f, 0.5f, -12.0f + (i / 6) * 5.5f});
        crate->AddComponent<BoxCollider>();
        crate->AddComponent<Rigidbody>()->SetMass(40);
    }
    for (int i = 0; i < 70; ++i, ++made) {
        GameObject* o = engine.CreateGameObject("Falling " + std::to_string(i), level);
        o->transform().SetPosition(
            {-13.0f + (i % 10) * 2.8f, 3.0f + (i / 10) * 1.5f, -11.0f + (i % 7) * 3.3f});
        o->transform().SetRotation(Euler({i * 17.0f, i * 31.0f, i * 11.0f}));
        if (i % 2)
            o->AddComponent<BoxCollider>()->size = {0.8f, 0.6f, 1.0f};
        else
            o->AddComponent<CapsuleCollider>()->height = 1.6f;
        o->AddComponent<Rigidbody>()->SetMass(5);
    }
}

void BM_PhysicsStep100Bodies(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        BuildLevel(*engine);
        engine->Step(0);  // Start everything
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) engine->Step(kFixedStep);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["per_step"] = benchmark::Counter(
        kSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["bodies"] = 100;
}
BENCHMARK(BM_PhysicsStep100Bodies)->Unit(benchmark::kMillisecond);

// The ground probe a character casts every physics step, in the same level.
void BM_PhysicsRaycast(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine engine;
    BuildLevel(engine);
    for (int i = 0; i < 100; ++i) engine.Step(kFixedStep);
    RaycastHit hit;
    int n = 0;
    for (auto _ : state) {
        const Vector3 from(-12.0f + (n % 25), 1.0f, -12.0f + (n / 25 % 25));
        benchmark::DoNotOptimize(
            Physics::Raycast(from, {0, -1, 0}, 1.2f, Physics::DefaultRaycastLayers, hit));
        ++n;
    }
}
BENCHMARK(BM_PhysicsRaycast);

}  // namespace
