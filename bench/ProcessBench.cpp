// The program as a user starts it, one process per iteration: from exec to
// the first frame of the level (launcher, loading screen and the launch
// services included), and a whole level played from a script, against an
// empty program linked the same way. The figures to quote are the medians
// and their ratios to the empty program's.
//   lurkwood_bench --benchmark_filter=Process --benchmark_repetitions=10
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

const std::filesystem::path kScratch =
    std::filesystem::temp_directory_path() / "lurkwood-process-bench";

// A tiny move starts the countdown; Done at one second starts the pursuers.
constexpr const char* kScript = R"({"events": [{"t": 0.0, "joystick": [0.3, 0]},
                                             {"t": 0.2, "joystick": [0, 0]},
                                             {"t": 1.0, "press": "done"}]})";

int Spawn(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> LevelRun(const char* level, const char* maxSeconds) {
    std::filesystem::create_directories(kScratch);
    const auto script = kScratch / "script.json";
    std::ofstream(script) << kScript;
    return {LURKWOOD_BINARY, "--headless",
            "--level",       level,
            "--input",       script.string(),
            "--report",      (kScratch / "report.json").string(),
            "--data-dir",    (kScratch / "data").string(),
            "--max-seconds", maxSeconds};
}

void Run(benchmark::State& state, std::vector<std::string> args, int expected) {
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(kScratch / "data");
        state.ResumeTiming();
        const int code = Spawn(args);
        if (code != expected) {
            state.SkipWithError(("exit code " + std::to_string(code)).c_str());
            break;
        }
    }
}

void BM_ProcessEmptyProgram(benchmark::State& state) {
    Run(state, {LURKWOOD_EMPTY_PROGRAM}, 0);
}
BENCHMARK(BM_ProcessEmptyProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

// Ends with the level's first frame: the time limit of 0 s holds at once.
void BM_ProcessStartUpToFirstLevelFrame(benchmark::State& state) {
    Run(state, LevelRun("levels/Test_Open", "0"), 1);
}
BENCHMARK(BM_ProcessStartUpToFirstLevelFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Test_Open is lost to the first pursuer about four seconds of game time in.
void BM_ProcessWholeLevel(benchmark::State& state) {
    Run(state, LevelRun("levels/Test_Open", "60"), 0);
}
BENCHMARK(BM_ProcessWholeLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
