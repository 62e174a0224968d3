// Whole levels played headless from a script, as bots and replays play them:
// how much faster than real time a level runs, pursuer turns and surface
// rebuilds included; and the frames of the pursuer phase one by one, since
// a pursuer's search does all its surface rebuilds inside a single frame.
//   lurkwood_bench --benchmark_filter=PursuerPhase
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/session/LevelRun.hpp"
#include "game/session/TurnLog.hpp"
#include "game/views/GameState.hpp"
#include "platform/log/Log.hpp"

namespace {

// A tiny move starts the countdown; Done at one second starts the pursuers.
constexpr const char* kScript = R"({"events": [{"t": 0.0, "joystick": [0.3, 0]},
                                             {"t": 0.2, "joystick": [0, 0]},
                                             {"t": 1.0, "press": "done"}]})";
// Level 2-03 solved: the ladder pulled in, the nook and the shelter shut; two
// pursuers search in vain, on the largest shipped level.
constexpr const char* kSolve2_03 = R"({"events": [
    {"t": 0.0, "joystick": [0, 1]}, {"t": 1.0, "joystick": [0, 0]},
    {"t": 1.7, "joystick": [0, -1]}, {"t": 3.0, "joystick": [0, 0]},
    {"t": 3.2, "joystick": [1, 0]}, {"t": 3.4, "joystick": [0, 1]},
    {"t": 4.1, "joystick": [-1, 0]}, {"t": 4.3, "joystick": [0, 1]},
    {"t": 5.42, "joystick": [-0.898, 0.439]}, {"t": 6.92, "joystick": [0, 1]},
    {"t": 7.6, "joystick": [0, 0]}, {"t": 8.3, "joystick": [0, -1]},
    {"t": 8.8, "joystick": [0, 0]}, {"t": 8.9, "joystick": [0.908, -0.419]},
    {"t": 10.4, "joystick": [0, 1]}, {"t": 10.7, "joystick": [0, 0]},
    {"t": 11.4, "joystick": [0, -1]}, {"t": 12.65, "joystick": [0, 0]},
    {"t": 13.2, "press": "done"}]})";

// Only the recorder among the analytics providers: the real ones would write
// journals and run threads of their own while the run is timed.
Lurkwood::Session::RunOptions BenchRun(const std::string& level,
                                       const std::filesystem::path& dataDir,
                                       const char* script = kScript) {
    Lurkwood::Session::RunOptions options;
    options.assetRoot = LURKWOOD_ASSET_DIR;
    options.dataDir = dataDir;
    options.levelId = level;
    options.maxSeconds = 60;
    options.realAnalytics = false;
    options.script =
        Lurkwood::Session::InputScript::Parse(nlohmann::json::parse(script), "bench script");
    return options;
}

void BM_WholeLevelHeadless(benchmark::State& state, const std::string& level,
                           const char* script = kScript) {
    Platform::Log::SetConsoleEnabled(false);
    const auto dataDir = std::filesystem::temp_directory_path() / "lurkwood-level-bench";
    const auto options = BenchRun(level, dataDir, script);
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
BENCHMARK_CAPTURE(BM_WholeLevelHeadless, rope_ladder, "levels/Test_RopeLadder")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeLevelHeadless, open, "levels/Test_Open")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeLevelHeadless, level_2_03_solved, "2-03", kSolve2_03)
    ->Unit(benchmark::kMillisecond);

// The boot as a level run sees it, in the process: records and scenes
// loaded, the launcher's services, the loading screen's two seconds of
// frames, the level built and its first frame, then the ordered shutdown.
void BM_BootToFirstLevelFrame(benchmark::State& state) {
    Platform::Log::SetConsoleEnabled(false);
    const auto dataDir = std::filesystem::temp_directory_path() / "lurkwood-boot-bench";
    auto options = BenchRun("levels/Test_Open", dataDir);
    options.maxSeconds = 0;  // holds on the level's first frame
    for (auto _ : state) {
        std::filesystem::remove_all(dataDir);
        const auto result = Lurkwood::Session::RunLevel(options);
        benchmark::DoNotOptimize(result.frames);
    }
    std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_BootToFirstLevelFrame)->Unit(benchmark::kMillisecond);

using Lurkwood::Views::GameState;

// Wall-clock time of every frame that saw the pursuer phase (it held at the
// frame's start or its end), in order: first the frame of Done, then the
// turns; the last one decided the outcome and saved it.
struct PursuerPhaseFrames {
    std::vector<double> seconds;
    bool ended = false;
    std::size_t ladderTurns = 0;
};

// Plays `level` from `script`, timing each frame.
PursuerPhaseFrames PlayPursuerPhase(const std::string& level, const std::filesystem::path& dataDir,
                                    const char* script) {
    auto options = BenchRun(level, dataDir, script);
    PursuerPhaseFrames out;
    options.onFrame = [&out](const Lurkwood::Session::FrameTiming& frame) {
        if (frame.before == GameState::EnemyPhase || frame.after == GameState::EnemyPhase)
            out.seconds.push_back(frame.seconds);
        if (frame.after == GameState::Ended) out.ended = true;
    };
    const auto result = Lurkwood::Session::RunLevel(options);
    for (const auto& turn : result.turns)
        if (turn.route == Lurkwood::Session::TurnRoute::Ladder) ++out.ladderTurns;
    return out;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// One play per iteration, timed as the worst frame of its pursuers' turns:
// the time column is a worst frame, and its median over the repetitions the
// figure to quote. The frame that decided the outcome also saves the storage
// file (write and fsync, disk time measured by the storage benchmarks): it
// is not a turn's frame and goes in a counter of its own. Counters: that
// frame, the median frame of the phase, and where in the phase the worst
// frame fell (0 is the frame of Done; the first turn's search is 1).
void BM_PursuerPhaseFrames(benchmark::State& state, const std::string& level,
                           const char* script = kScript) {
    Platform::Log::SetConsoleEnabled(false);
    const auto dataDir = std::filesystem::temp_directory_path() / "lurkwood-phase-bench";
    std::vector<double> all;
    for (auto _ : state) {
        std::filesystem::remove_all(dataDir);
        PursuerPhaseFrames play;
        try {
            play = PlayPursuerPhase(level, dataDir, script);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
        if (!play.ended || play.seconds.empty()) {
            state.SkipWithError("the pursuer phase did not end within the time limit");
            break;
        }
        const auto turns = play.seconds.end() - (play.seconds.size() > 1 ? 1 : 0);
        const auto worst = std::max_element(play.seconds.begin(), turns);
        state.SetIterationTime(*worst);
        all.insert(all.end(), play.seconds.begin(), play.seconds.end());
        state.counters["worst_at_frame"] = static_cast<double>(worst - play.seconds.begin());
        state.counters["outcome_frame_ms"] = play.seconds.back() * 1e3;
        state.counters["phase_frames"] = static_cast<double>(play.seconds.size());
        state.counters["ladder_turns"] = static_cast<double>(play.ladderTurns);
    }
    state.counters["median_frame_ms"] = Median(all) * 1e3;
    std::filesystem::remove_all(dataDir);
}
// The ladder route of the search; the rope-tied ladder level has the most
// objects of the test levels with pursuers.
BENCHMARK_CAPTURE(BM_PursuerPhaseFrames, ladder, "levels/Test_Ladder")
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PursuerPhaseFrames, rope_ladder, "levels/Test_RopeLadder")
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_PursuerPhaseFrames, level_2_03_solved, "2-03", kSolve2_03)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace

namespace Bench {

// Every shipped level (the catalogue's, tutorials included) played from the
// short script: the figures the targets name hold on each of them.
void RegisterShippedLevels() {
    for (const std::string& level : Lurkwood::Session::ListLevels(LURKWOOD_ASSET_DIR)) {
        if (level.rfind("levels/", 0) == 0) continue;
        benchmark::RegisterBenchmark(
            ("BM_WholeLevelHeadless/shipped_" + level).c_str(),
            [level](benchmark::State& state) { BM_WholeLevelHeadless(state, level); })
            ->Unit(benchmark::kMillisecond);
        if (level.rfind("tut_", 0) == 0) continue;  // a tutorial has no pursuers
        benchmark::RegisterBenchmark(
            ("BM_PursuerPhaseFrames/shipped_" + level).c_str(),
            [level](benchmark::State& state) { BM_PursuerPhaseFrames(state, level); })
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(5)
            ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace Bench
