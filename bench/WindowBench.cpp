// The program as a player starts it, in a window (SDL's offscreen driver
// where there is no display):
// - LaunchToFirstFrame: from the spawn of the program to its first frame of
//   the save's current level drawn and shown, by the monotonic time the
//   program logs at that moment; "to_exit" adds the shutdown after it.
// - WindowRunPeakMemory: the largest resident size of a three-second window
//   play of the largest level, walking, reported as the "peak_MB" counter.
//   lurkwood_bench --benchmark_filter=Window --benchmark_repetitions=10
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

struct ChildRun {
    double seconds = 0;
    double spawnedAt = 0;  // on the monotonic clock
    double peakMegabytes = 0;
    int status = -1;
};

ChildRun Spawn(const std::vector<std::string>& args, const std::string& log = "/dev/null") {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ChildRun run;
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    run.spawnedAt = std::chrono::duration<double>(start.time_since_epoch()).count();
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) return run;
    rusage usage{};
    int status = 0;
    wait4(pid, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    run.status = status;
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

class WindowRuns {
public:
    WindowRuns() {
        dir = std::filesystem::temp_directory_path() /
              ("lurkwood-window-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "walk.json") << R"({"events": [{"t": 0, "joystick": [0, 1]},
            {"t": 1.5, "joystick": [1, 0]}, {"t": 2.5, "joystick": [0, 0]}]})";
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    ~WindowRuns() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
};

WindowRuns& Runs() {
    static WindowRuns runs;
    return runs;
}

// The monotonic time of the program's "first frame shown at T s" line.
double FirstFrameAt(const std::filesystem::path& log) {
    std::ifstream in(log);
    const std::string marker = "first frame shown at ";
    for (std::string line; std::getline(in, line);)
        if (const auto at = line.find(marker); at != std::string::npos)
            return std::stod(line.substr(at + marker.size()));
    return 0;
}

void Fail(benchmark::State& state, const ChildRun& run) {
    state.SkipWithError(("lurkwood exited with status " + std::to_string(run.status)).c_str());
}

void LaunchToFirstFrame(benchmark::State& state) {
    const auto& dir = Runs().dir;
    const auto log = dir / "launch.log";
    double toExit = 0;
    for (auto _ : state) {
        const ChildRun run =
            Spawn({LURKWOOD_BINARY, "--max-seconds", "0", "--data-dir", (dir / "launch").string()},
                  log.string());
        // One frame, then the time limit: no outcome, exit code 1.
        const double shown = FirstFrameAt(log);
        if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 1 || shown <= run.spawnedAt) {
            Fail(state, run);
            break;
        }
        state.SetIterationTime(shown - run.spawnedAt);
        toExit = run.seconds;
    }
    state.counters["to_exit_ms"] = toExit * 1000;
}
BENCHMARK(LaunchToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void WindowRunPeakMemory(benchmark::State& state) {
    const auto& dir = Runs().dir;
    double peak = 0;
    for (auto _ : state) {
        const ChildRun run =
            Spawn({LURKWOOD_BINARY, "--level", "2-03", "--input", (dir / "walk.json").string(),
                   "--max-seconds", "3", "--data-dir", (dir / "memory").string()});
        if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) > 1) {
            Fail(state, run);
            break;
        }
        peak = run.peakMegabytes;
        state.SetIterationTime(run.seconds);
    }
    state.counters["peak_MB"] = peak;
}
BENCHMARK(WindowRunPeakMemory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
