// Whole levels played headless from a script, as bots and replays play them:
// how much faster than real time a level runs, pursuer turns and surface
// rebuilds included.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "game/session/LevelRun.hpp"
#include "platform/log/Log.hpp"

namespace {

void BM_WholeLevelHeadless(benchmark::State& state, const char* level) {
    Platform::Log::SetConsoleEnabled(false);
    const auto dataDir = std::filesystem::temp_directory_path() / "lurkwood-level-bench";
    Lurkwood::Session::RunOptions options;
    options.assetRoot = LURKWOOD_ASSET_DIR;
    options.dataDir = dataDir;
    options.levelId = level;
    options.maxSeconds = 60;
    options.realAnalytics = false;
    options.script = Lurkwood::Session::InputScript::Parse(
        nlohmann::json::parse(R"({"events": [{"t": 0.0, "joystick": [0.3, 0]},
                                             {"t": 0.2, "joystick": [0, 0]},
                                             {"t": 1.0, "press": "done"}]})"),
        "bench script");
    double simulated = 0;
    double wall = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(dataDir);
        const auto start = std::chrono::steady_clock::now();
        const auto result = Lurkwood::Session::RunLevel(options);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += result.duration;
        benchmark::DoNotOptimize(result.outcome);
    }
    state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
    state.counters["times_real_time"] = wall > 0 ? simulated / wall : 0;
    std::filesystem::remove_all(dataDir);
}
BENCHMARK_CAPTURE(BM_WholeLevelHeadless, ladder, "levels/Test_Ladder")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeLevelHeadless, open, "levels/Test_Open")->Unit(benchmark::kMillisecond);

}  // namespace
