// Plays level after level in one process with random joystick input from a
// seed, on one save file, the way a long session would: what one level leaks
// or leaves half torn down, the next one trips over. Built with the sanitizers
// (the asan-ubsan preset) it is the long run that shows a leak or a stray
// access no single level shows.
//
//   lurkwood_soak [--levels N] [--seed S] [--data-dir DIR] [--asset-dir DIR]
//
// One level in four is played by its stored solution and must win with three
// stars. After every level: no best star lost, the star total the sum of the
// bests.
// At the end the save file is read back from disk as a new launch would and
// must hold every star. Exit 0 when all holds, 1 when a check fails, 2 for
// bad options or a level that cannot be run.
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "framework/data/DataStorage.hpp"
#include "framework/data/GameData.hpp"
#include "framework/data/GameDataKeys.hpp"
#include "framework/data/StorageCodec.hpp"
#include "game/session/InputScript.hpp"
#include "game/session/LevelChecker.hpp"
#include "game/session/LevelRun.hpp"
#include "platform/files/DataDirectory.hpp"
#include "platform/files/FileSystem.hpp"
#include "platform/log/Log.hpp"

namespace {

using Lurkwood::Session::InputScript;
using Lurkwood::Session::ScriptEvent;
using Vantoril::DataStorage::GameDataKeys;

struct SoakOptions {
    int levels = 300;
    std::uint64_t seed = 1;
    std::filesystem::path dataDir;
    std::filesystem::path assetRoot = LURKWOOD_ASSET_DIR;
};

using Stars = std::map<std::string, std::int64_t>;

// A thumb on the stick: held a while in some direction, let go now and then,
// and the level's buttons pressed once in a while, until well past any
// countdown.
InputScript RandomScript(std::mt19937_64& random) {
    std::uniform_real_distribution<double> hold(0.2, 2.0);
    std::uniform_real_distribution<double> angle(0.0, 6.283185307179586);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto presses = InputScript::KnownPresses();
    std::vector<ScriptEvent> events;
    for (double t = 0; t < 45.0; t += hold(random)) {
        ScriptEvent event;
        event.t = t;
        const double roll = unit(random);
        if (roll < 0.05 && !presses.empty()) {
            event.press = std::string(presses[random() % presses.size()]);
        } else {
            const double length = roll < 0.2 ? 0.0 : unit(random);
            const double a = angle(random);
            event.joystick = Platform::Vector2(static_cast<float>(length * std::cos(a)),
                                               static_cast<float>(length * std::sin(a)));
        }
        events.push_back(std::move(event));
    }
    return InputScript(std::move(events));
}

// Random thumbs almost never win a pursuer level, so now and then a level is
// played by its stored solution instead: real stars pile up in the save and
// the checks on them have something to hold.
bool PlaysSolution(std::mt19937_64& random, const std::filesystem::path& solution) {
    return random() % 4 == 0 && std::filesystem::is_regular_file(solution);
}

// The best stars of every level in a save, by key, from a run's report.
Stars StarsOf(const nlohmann::json& stored) {
    Stars out;
    for (const auto& [key, entry] : stored.items())
        if (key.starts_with(GameDataKeys::LevelStarPrefix))
            out[key] = entry.at("value").get<std::int64_t>();
    return out;
}

std::int64_t StarTotal(const nlohmann::json& stored) {
    const auto it = stored.find(std::string(GameDataKeys::Star));
    return it == stored.end() ? 0 : it->at("value").get<std::int64_t>();
}

// Tutorials keep their stars out of the total; every other best counts once.
std::int64_t SumOfBests(const Stars& stars) {
    std::int64_t sum = 0;
    for (const auto& [key, best] : stars)
        if (!key.starts_with("star_tut_") && best > 0) sum += best;
    return sum;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "lurkwood_soak: %s\n", message.c_str());
    return 1;
}

// What a new launch would find: the file itself, decoded, with no backup or
// set-aside copy having been needed.
int CheckSaveOnDisk(const std::filesystem::path& dir, const Stars& expected,
                    std::int64_t expectedTotal) {
    namespace DS = Vantoril::DataStorage;
    const auto file = dir / DS::GameData::kFileName;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().find("-corrupt") != std::string::npos)
            return Fail("a damaged save was set aside: " + entry.path().string());
    DS::PersistentDataPtr root;
    try {
        root = DS::StorageCodec::Decode(
            Platform::FileSystem::ReadFile(file, DS::StorageCodec::kMaxFileSize));
    } catch (const std::exception& e) {
        return Fail(std::string("the save does not load: ") + e.what());
    }
    for (const auto& [key, best] : expected) {
        const std::int64_t stored = root->Get<std::int32_t>(key, -1);
        if (stored != best)
            return Fail(file.string() + ": " + key + " is " + std::to_string(stored) +
                        ", the levels earned " + std::to_string(best));
    }
    const std::int64_t total = root->Get<std::int32_t>(GameDataKeys::Star, 0);
    if (total != expectedTotal)
        return Fail(file.string() + ": star total " + std::to_string(total) + ", expected " +
                    std::to_string(expectedTotal));
    return 0;
}

bool ParseOptions(int argc, char** argv, SoakOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i + 1 >= argc) return false;
        const std::string value = argv[++i];
        try {
            if (arg == "--levels") {
                options.levels = std::stoi(value);
                if (options.levels < 1) return false;
            } else if (arg == "--seed") {
                options.seed = std::stoull(value);
            } else if (arg == "--data-dir") {
                options.dataDir = value;
            } else if (arg == "--asset-dir") {
                options.assetRoot = value;
            } else {
                return false;
            }
        } catch (const std::exception&) {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    SoakOptions options;
    if (!ParseOptions(argc, argv, options)) {
        std::fputs(
            "usage: lurkwood_soak [--levels N] [--seed S] [--data-dir DIR] [--asset-dir DIR]\n",
            stderr);
        return 2;
    }
    const bool ownDataDir = options.dataDir.empty();
    if (ownDataDir)
        options.dataDir = std::filesystem::temp_directory_path() /
                          ("lurkwood-soak-" + std::to_string(::getpid()));
    std::filesystem::remove_all(options.dataDir);
    Platform::Log::SetConsoleEnabled(false);

    const auto started = std::chrono::steady_clock::now();
    std::vector<std::string> levels;
    try {
        levels = Lurkwood::Session::ListLevels(options.assetRoot);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lurkwood_soak: %s\n", e.what());
        return 2;
    }
    std::mt19937_64 random(options.seed);
    Stars bests;
    std::int64_t total = 0;
    int wins = 0, outcomes = 0;
    for (int i = 0; i < options.levels; ++i) {
        Lurkwood::Session::RunOptions run;
        run.assetRoot = options.assetRoot;
        run.dataDir = options.dataDir;
        run.levelId = levels[static_cast<std::size_t>(i) % levels.size()];
        const auto solution = Lurkwood::Session::LevelChecker::SolutionFile(
            options.assetRoot / "solutions", run.levelId);
        const bool solved = PlaysSolution(random, solution);
        try {
            run.script = solved ? InputScript::Load(solution) : RandomScript(random);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "lurkwood_soak: %s\n", e.what());
            return 2;
        }
        run.seed = random();
        run.maxSeconds = 90;
        Lurkwood::Session::RunResult result;
        try {
            result = Lurkwood::Session::RunLevel(run);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "lurkwood_soak: level %d (%s): %s\n", i + 1, run.levelId.c_str(),
                         e.what());
            return 2;
        }
        const std::string where = "level " + std::to_string(i + 1) + " (" + run.levelId +
                                  ", seed " + std::to_string(run.seed) + "): ";
        const Stars now = StarsOf(result.stored);
        std::vector<std::string> raised;
        for (const auto& [key, best] : bests) {
            const auto it = now.find(key);
            if (it == now.end() || it->second < best)
                return Fail(where + key + " dropped from " + std::to_string(best));
        }
        for (const auto& [key, value] : now) {
            const auto it = bests.find(key);
            if (it == bests.end() || it->second != value) raised.push_back(key);
        }
        // A solution wins with every star on a fresh save; what earlier levels
        // left behind must not change that.
        if (solved && (result.outcome != "win" || result.stars != 3))
            return Fail(where + "its stored solution ended " + result.outcome + " with " +
                        std::to_string(result.stars) + " stars");
        if (result.outcome == "win") {
            ++wins;
            // A win raises at most its own level's best, and only to what it earned.
            if (raised.size() > 1) return Fail(where + "one win changed several levels' stars");
            if (raised.size() == 1 && now.at(raised.front()) != result.stars)
                return Fail(where + raised.front() + " is " +
                            std::to_string(now.at(raised.front())) + " after a win with " +
                            std::to_string(result.stars) + " stars");
        } else if (!raised.empty()) {
            return Fail(where + "stars changed without a win: " + raised.front());
        }
        if (result.outcome != "none") ++outcomes;
        std::printf("%4d %-22s %-8s %-4s %d stars, %s at %.1f s\n", i + 1, run.levelId.c_str(),
                    solved ? "solution" : "random", result.outcome.c_str(), result.stars,
                    std::string(Lurkwood::Session::ToString(result.endedBy)).c_str(),
                    result.duration);
        std::fflush(stdout);
        bests = now;
        total = StarTotal(result.stored);
        if (total != SumOfBests(bests))
            return Fail(where + "star total " + std::to_string(total) +
                        " is not the sum of the bests, " + std::to_string(SumOfBests(bests)));
    }
    if (const int failed = CheckSaveOnDisk(options.dataDir, bests, total)) return failed;

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf(
        "lurkwood_soak: %d levels in %.1f s: %d with an outcome, %d won, %lld stars in %zu "
        "records; the save loads with every star\n",
        options.levels, seconds, outcomes, wins, static_cast<long long>(total), bests.size());
    if (ownDataDir) std::filesystem::remove_all(options.dataDir);
    return 0;
}
