// Whole levels played headless from a script, as bots and replays play them:
// how much faster than real time a level runs, pursuer turns and surface
// rebuilds included; and the frames of the pursuer phase one by one, since
// a pursuer's search rebuilds its surfaces in a few frames of its own (the
// tiles a player's moves changed are spread over the first of them).
// A level starts from the navigation tiles an earlier run kept beside its
// template, as in the game (the first run ever builds and keeps them).
// Every shipped level plays its own solution (the pursuers search in vain,
// every way they have tried) and each of its traps (a wrong play: the
// search finds the player); the test levels play a short script.
//   lurkwood_bench --benchmark_filter=PursuerPhase
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <exception>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/session/LevelChecker.hpp"
#include "game/session/LevelRun.hpp"
#include "game/session/TurnLog.hpp"
#include "game/views/GameState.hpp"
#include "platform/log/Log.hpp"

namespace {

using Lurkwood::Session::InputScript;

// A tiny move starts the countdown; Done at one second starts the pursuers.
InputScript ShortScript() {
    return InputScript::Parse(nlohmann::json::parse(R"({"events": [
        {"t": 0.0, "joystick": [0.3, 0]}, {"t": 0.2, "joystick": [0, 0]},
        {"t": 1.0, "press": "done"}]})"),
                              "short bench script");
}

// How long a benchmark of one play repeats it: long enough for a median
// over the repetitions, short enough for the whole table to run in minutes.
constexpr double kLevelMinSeconds = 0.2;

// Only the recorder among the analytics providers: the real ones would write
// journals and run threads of their own while the run is timed.
Lurkwood::Session::RunOptions BenchRun(const std::string& level,
                                       const std::filesystem::path& dataDir,
                                       const InputScript& script) {
    Lurkwood::Session::RunOptions options;
    options.assetRoot = LURKWOOD_ASSET_DIR;
    options.dataDir = dataDir;
    options.levelId = level;
    options.maxSeconds = 60;
    options.realAnalytics = false;
    options.script = script;
    return options;
}

void BM_WholeLevelHeadless(benchmark::State& state, const std::string& level,
                           const InputScript& script) {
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
// The boot as a level run sees it, in the process: records and scenes
// loaded, the launcher's services, the loading screen's two seconds of
// frames, the level built and its first frame, then the ordered shutdown.
void BM_BootToFirstLevelFrame(benchmark::State& state) {
    Platform::Log::SetConsoleEnabled(false);
    const auto dataDir = std::filesystem::temp_directory_path() / "lurkwood-boot-bench";
    auto options = BenchRun("levels/Test_Open", dataDir, ShortScript());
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
                                    const InputScript& script) {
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
                           const InputScript& script) {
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

void RegisterWholeLevel(const std::string& name, const std::string& level,
                        const InputScript& script) {
    benchmark::RegisterBenchmark(
        ("BM_WholeLevelHeadless/" + name).c_str(),
        [level, script](benchmark::State& state) { BM_WholeLevelHeadless(state, level, script); })
        ->MinTime(kLevelMinSeconds)
        ->Unit(benchmark::kMillisecond);
}

void RegisterPursuerPhase(const std::string& name, const std::string& level,
                          const InputScript& script) {
    benchmark::RegisterBenchmark(
        ("BM_PursuerPhaseFrames/" + name).c_str(),
        [level, script](benchmark::State& state) { BM_PursuerPhaseFrames(state, level, script); })
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(5)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

namespace Bench {

// The test levels with the short script: the ladder route of the search,
// and the rope-tied ladder level, which has the most objects of the test
// levels with pursuers. Then every shipped level (the catalogue's,
// tutorials included) with its solution, and each level with pursuers with
// every trap as well: the figures the targets name hold on each play.
void RegisterLevels() {
    for (const auto& [name, level] : {std::pair{"test_ladder", "levels/Test_Ladder"},
                                      std::pair{"test_rope_ladder", "levels/Test_RopeLadder"},
                                      std::pair{"test_open", "levels/Test_Open"}}) {
        RegisterWholeLevel(name, level, ShortScript());
        if (std::string(name) != "test_open") RegisterPursuerPhase(name, level, ShortScript());
    }
    using Lurkwood::Session::LevelChecker;
    const std::filesystem::path solutions = std::filesystem::path(LURKWOOD_ASSET_DIR) / "solutions";
    for (const std::string& level : Lurkwood::Session::ListLevels(LURKWOOD_ASSET_DIR)) {
        if (level.rfind("levels/", 0) == 0) continue;
        const auto solution = LevelChecker::SolutionFile(solutions, level);
        const InputScript script =
            std::filesystem::exists(solution) ? InputScript::Load(solution) : ShortScript();
        RegisterWholeLevel(level, level, script);
        if (level.rfind("tut_", 0) == 0) continue;  // a tutorial has no pursuers
        RegisterPursuerPhase(level + "/solution", level, script);
        for (const auto& trap : LevelChecker::TrapFiles(solutions, level))
            RegisterPursuerPhase(level + "/" + trap.stem().string().substr(level.size() + 1), level,
                                 InputScript::Load(trap));
    }
}

}  // namespace Bench
