/*
 * Plays a fixed table of levels one after another from input scripts, prints phase changes,
 * pursuer turns and the outcome of each, then sums up stars and journal line counts. Every level
 * gets fresh run options, whose two callbacks turn the run's events into text while it is still
 * going. The summary follows the loop because it reads back the data directory the runs were
 * given. An exception ends the demo with 2, a quit gives 130, and a level without an outcome gives
 * 1.
 */
#include "HeadlessDemo.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/data/GameData.hpp"
#include "game/session/LevelRun.hpp"
#include "platform/files/DataDirectory.hpp"
#include "platform/files/FileError.hpp"
#include "platform/files/FileSystem.hpp"
#include "platform/log/Log.hpp"

namespace Lurkwood {

namespace {

using Session::TurnRoute;
using Views::GameState;

// Holds string literals only, so the table can be constexpr; events is a bare JSON array that
// RunHeadlessDemo wraps into an object before parsing.
struct DemoLevel {
    const char* id;
    const char* caption;
    const char* events;  // the input script's events
};

// A level solved, then one where the player shuts the wrong doorway and a
// pursuer brings a ladder.
constexpr DemoLevel kTour[] = {
    {"1-02", "step out behind the crate and back in: it follows into the doorway",
     R"([{"t": 0.0, "joystick": [0, 1]}, {"t": 1.0, "joystick": [0, 0]},
         {"t": 1.7, "joystick": [0, -1]}, {"t": 2.2, "joystick": [0, 0]},
         {"t": 3.0, "press": "done"}])"},
    {"2-02", "shut the inner doorway, leaving the store and its ladder open",
     R"([{"t": 0.0, "joystick": [0, 1]}, {"t": 0.9, "joystick": [1, 0]},
         {"t": 1.2, "joystick": [0, 0]}, {"t": 1.9, "joystick": [-1, 0]},
         {"t": 2.1, "joystick": [0, -1]}, {"t": 2.7, "joystick": [0, 0]},
         {"t": 3.5, "press": "done"}])"},
};

std::string TurnLine(const Session::Turn& turn) {
    switch (turn.route) {
        case TurnRoute::Direct:
            return fmt::format("{} walks straight to the player", turn.pursuer);
        case TurnRoute::Ladder:
            return fmt::format("{} fetches {}, sets it up at {} and climbs over{}", turn.pursuer,
                               turn.ladder, turn.placeholder,
                               turn.fallback ? " (though no way leads on from there)" : "");
        case TurnRoute::Partial:
            return fmt::format("{} finds no way to the player and gets as near as it can",
                               turn.pursuer);
    }
    // Reached only when the route matches none of the cases; the narration then shows the bare
    // pursuer name.
    return turn.pursuer;
}

// Words the result for the narration. The remaining time is optional and is left out when the run
// has none: 2 stars with 12.34 s left read "won with 2 star(s), 12.3 s left".
std::string OutcomeLine(const Session::RunResult& r) {
    if (r.outcome == "win")
        return r.remainingTime
                   ? fmt::format("won with {} star(s), {:.1f} s left", r.stars, *r.remainingTime)
                   : fmt::format("won with {} star(s)", r.stars);
    if (r.outcome == "lost") return "lost: a pursuer reached the player";
    return "no outcome before the time limit";
}

// Through the file layer: a FIFO in a journal's place is refused, not waited on.
std::size_t CountLines(const std::filesystem::path& file) {
    try {
        const Platform::Bytes bytes = Platform::FileSystem::ReadFile(file);
        // Counts newline bytes, so a last line without its newline is not counted: "a\nb" gives 1.
        return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    } catch (const Platform::FileError&) {
        // A journal that cannot be read counts as 0 lines, so the rest of the summary is still
        // printed.
        return 0;
    }
}

}  // namespace

int RunHeadlessDemo(const DemoOptions& options) {
    // Quiet wins over verbose when both are set.
    Platform::Log::SetConsoleEnabled(options.verbose && !options.quiet);
    const bool narrate = !options.quiet;
    // The flush after each line lets a reader behind a pipe follow a real-time run as it happens,
    // where stdout would otherwise be buffered in blocks.
    auto say = [narrate](const std::string& line) {
        if (narrate) std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };
    say(options.fast ? "Lurkwood headless demo: levels played by a script."
                     : "Lurkwood headless demo: levels played by a script, in real time.");

    int exitCode = 0;
    std::filesystem::path dataDir;
    for (const DemoLevel& level : kTour) {
        Session::RunOptions run;
        run.assetRoot = options.assetRoot;
        run.dataDir = options.dataDir;
        run.levelId = level.id;
        run.maxSeconds = options.seconds;
        run.pacedToWallClock = !options.fast;
        run.adNetwork = true;
        run.serviceDelays = !options.fast;
        // The table's array [...] becomes {"events": [...]}, the same shape an input script file
        // has.
        run.script = Session::InputScript::Parse(
            nlohmann::json::parse(std::string(R"({"events": )") + level.events + "}"),
            "demo script");
        run.onPhase = [&say](const Session::PhaseChange& change) {
            if (change.state == GameState::PlayerPhase)
                say(fmt::format("  {:6.2f} s  the player moves: the countdown runs", change.t));
            else if (change.state == GameState::EnemyPhase)
                say(fmt::format("  {:6.2f} s  the player phase ends: the pursuers take their turns",
                                change.t));
        };
        run.onTurn = [&say](const Session::Turn& turn) {
            say(fmt::format("             {}", TurnLine(turn)));
        };
        say(fmt::format("\nLevel {}: {}", level.id, level.caption));
        try {
            const Session::RunResult r = Session::RunLevel(run);
            // A run without an outcome has no outcome time, so its line carries the run's full
            // duration instead.
            say(fmt::format("  {:6.2f} s  {}", r.outcomeTime.value_or(r.duration), OutcomeLine(r)));
            // The 1 sticks: a win on a later level does not set it back to 0.
            if (r.outcome == "none") exitCode = 1;
            // 130 is 128 + 2, the shell's code for a program ended by SIGINT. It replaces a 1 set
            // just above, and the break skips the remaining levels but not the summary.
            if (r.endedBy == Session::EndReason::Quit) {
                exitCode = 130;
                break;
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "lurkwood: %s\n", e.what());
            return 2;
        }
    }

    try {
        // The override has to be in force before Path() and Star() are called, so that both refer
        // to the directory the levels were given. An empty name leaves the usual directory in
        // place.
        if (!options.dataDir.empty()) Platform::DataDirectory::SetOverride(options.dataDir);
        dataDir = Platform::DataDirectory::Path();
        Vantoril::DataStorage::GameData::ResetStorage();
        // Printed directly and not through say, which is silent under quiet, while the summary
        // must appear in either case.
        std::printf("\nStars: %d in total. Save file and analytics journals: %s\n",
                    Vantoril::DataStorage::GameData::Star(), dataDir.c_str());
        for (const char* journal : {"app_events.jsonl", "attribution.jsonl", "social.jsonl"})
            std::printf("  analytics/%s: %zu lines\n", journal,
                        CountLines(dataDir / "analytics" / journal));
        Vantoril::DataStorage::GameData::ResetStorage();
        if (!options.dataDir.empty()) Platform::DataDirectory::ClearOverride();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lurkwood: %s\n", e.what());
        return 2;
    }
    return exitCode;
}

}  // namespace Lurkwood
