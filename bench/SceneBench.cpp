// Frame cost of the scene model and the routine scheduler.
//   lurkwood_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/log/Log.hpp"
#include "platform/math/Math.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/time/Time.hpp"

using namespace Platform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Three kinds of everyday per-frame work: moving, turning, counting down.
struct Mover : Component {
    Vector3 velocity{0.5f, 0, 0.25f};
    void Update() override { transform().Translate(velocity * Time::DeltaTime()); }
};
struct Spinner : Component {
    void Update() override { transform().Rotate({0, 90 * Time::DeltaTime(), 0}); }
};
struct Countdown : Component {
    float remaining = 1e9f;
    int ticks = 0;
    void Update() override {
        remaining -= Time::DeltaTime();
        ++ticks;
    }
};

void BM_FrameWith1000ObjectsOf3Components(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine engine;
    GameObject* level = engine.CreateGameObject("Level");
    for (int i = 0; i < 1000; ++i) {
        GameObject* o = engine.CreateGameObject("Prop " + std::to_string(i), level);
        o->transform().SetLocalPosition({float(i % 30), 0, float(i / 30)});
        o->AddComponent<Mover>();
        o->AddComponent<Spinner>();
        o->AddComponent<Countdown>();
    }
    engine.Step(kFrame);  // Start everything
    for (auto _ : state) engine.Step(kFrame);
    state.counters["components"] = 3000;
}
BENCHMARK(BM_FrameWith1000ObjectsOf3Components)->Unit(benchmark::kMillisecond);

struct Host : Component {};

Routine EveryFrame(int& counter) {
    while (true) {
        ++counter;
        co_await NextFrame{};
    }
}

Routine WaitingOnTime(int& counter) {
    while (true) {
        ++counter;
        co_await WaitSeconds{0.05f};
    }
}

template <Routine (*Body)(int&)>
void BM_Schedule10000Routines(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Engine engine;
    auto* host = engine.CreateGameObject("Runner")->AddComponent<Host>();
    int counter = 0;
    for (int i = 0; i < 10000; ++i) host->StartRoutine(Body(counter));
    engine.Step(kFrame);
    // The scene holds nothing else, so a frame is the scheduler's pass.
    for (auto _ : state) engine.Step(kFrame);
    benchmark::DoNotOptimize(counter);
}
// Every routine due each frame, or waiting on game time (due every third frame).
BENCHMARK_TEMPLATE(BM_Schedule10000Routines, EveryFrame)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Schedule10000Routines, WaitingOnTime)->Unit(benchmark::kMillisecond);

}  // namespace
