// Cost of the physics step with the ragdoll character walking among props.
//   lurkwood_bench --benchmark_repetitions=5 --benchmark_filter=Ragdoll
// per_step is the time of one fixed step (the figure's control step, sync,
// simulation, pose write-back, callbacks), averaged over 600 steps of the
// figure walking in a circle among ten crates on a walled floor.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "game/GameComponents.hpp"
#include "game/views/CanBeGrabbedObject.hpp"
#include "game/views/Player.hpp"
#include "game/views/RagdollController.hpp"
#include "platform/log/Log.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/templates/Instantiate.hpp"
#include "platform/templates/TemplateLibrary.hpp"

using namespace Platform;

namespace {

constexpr float kFixedStep = 0.02f;
constexpr int kSteps = 600;
constexpr int kProps = 10;

GameObject* StaticBox(Engine& engine, const Vector3& at, const Vector3& size) {
    GameObject* o = engine.CreateGameObject("Static");
    o->transform().SetPosition(at);
    o->AddComponent<BoxCollider>()->size = size;
    return o;
}

Lurkwood::Views::RagdollController* BuildScene(Engine& engine, TemplateLibrary& library) {
    StaticBox(engine, {0, -0.5f, 0}, {20, 1, 20});
    for (const float side : {-10.0f, 10.0f}) {
        StaticBox(engine, {side, 1.5f, 0}, {0.5f, 3, 20});
        StaticBox(engine, {0, 1.5f, side}, {20, 3, 0.5f});
    }
    GameObject* figure = Instantiate(*library.Load("prefabs/ragdoll"));
    for (int i = 0; i < kProps; ++i) {
        GameObject* crate = Instantiate(*library.Load("prefabs/crate"));
        const float a = 6.2832f * i / kProps;
        crate->transform().SetPosition({6.5f * std::cos(a), 0.75f, 6.5f * std::sin(a)});
        crate->transform().SetLocalScale({1, 1.5f, 1});
        crate->GetComponent<Lurkwood::Views::CanBeGrabbedObject>()->Initialize();
    }
    auto* player = figure->GetComponent<Lurkwood::Views::Player>();
    player->Initialize(nullptr, nullptr);  // steered below, not by a joystick
    return player->Ragdoll();
}

void BM_RagdollPhysicsStep(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Lurkwood::RegisterGameComponents();
    TemplateLibrary library(LURKWOOD_ASSET_DIR);
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        Lurkwood::Views::RagdollController* ragdoll = BuildScene(*engine, library);
        engine->Step(0);
        for (int i = 0; i < 25; ++i) engine->Step(kFixedStep);  // settled on its feet
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) {
            const float a = 1.25f * i * kFixedStep;  // a circle of radius 4 at 5 units/s
            ragdoll->UpdateDirection({std::cos(a), 0, std::sin(a)});
            engine->Step(kFixedStep);
        }
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["per_step"] = benchmark::Counter(
        kSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["bodies"] = Lurkwood::Views::RagdollController::kPartCount + kProps;
}
BENCHMARK(BM_RagdollPhysicsStep)->Unit(benchmark::kMillisecond);

}  // namespace
