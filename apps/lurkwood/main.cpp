// Lurkwood: plays in a window where there is a display; until the window build
// lands, every run is headless: a demo tour of levels played by built-in
// scripts, or one level played from an input script into a report.
#include <CLI/CLI.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "HeadlessDemo.hpp"
#include "game/session/SessionCommand.hpp"
#include "platform/app/HeadlessDriver.hpp"

int main(int argc, char** argv) {
    CLI::App app{"Lurkwood - block the pursuers before the countdown ends."};
    Lurkwood::DemoOptions options;
    Lurkwood::Session::LevelCommand level;
    level.assetRoot = LURKWOOD_ASSET_DIR;
    bool headless = false;
    bool listLevels = false;
    std::string input, report;
    app.add_flag("--headless", headless, "Run without a window (tests, bots, replays)");
    app.add_option("--seconds", options.seconds,
                   "Game seconds each level of the headless demo may run at most")
        ->check(CLI::Range(0.1, 3600.0));
    app.add_flag("--quiet", options.quiet, "Print only the closing summary");
    app.add_flag("--verbose", options.verbose, "Print the game's log lines too");
    app.add_flag("--fast", options.fast,
                 "Run the demo as fast as possible instead of in real time");
    app.add_option("--data-dir", options.dataDir,
                   "Where the save file and the analytics journals live "
                   "(default: $XDG_DATA_HOME/lurkwood or ~/.local/share/lurkwood)");
    auto* levelOption = app.add_option("--level", level.levelId,
                                       "Play this level from --input and write --report "
                                       "(ids: --list-levels)");
    auto* inputOption = app.add_option(
        "--input", input,
        "Input script: {\"events\": [{\"t\": 0, \"joystick\": [0, 1]}, {\"t\": 3, \"press\": "
        "\"done\"}]}, t in game seconds from the level's first frame");
    auto* reportOption =
        app.add_option("--report", report, "Where the level run writes its JSON report");
    auto* seedOption =
        app.add_option("--seed", level.seed, "Seed of everything random the level run owns");
    auto* maxOption = app.add_option("--max-seconds", level.maxSeconds,
                                     "Game seconds after which a level run stops (default 120)")
                          ->check(CLI::Range(0.0, 86400.0));
    app.add_flag("--list-levels", listLevels, "Print every level id, one a line, and exit");
    inputOption->needs(levelOption);
    reportOption->needs(levelOption);
    seedOption->needs(levelOption);
    maxOption->needs(levelOption);
    levelOption->needs(inputOption, reportOption);
    levelOption->excludes("--seconds")->excludes("--fast")->excludes("--verbose");
    app.get_option("--list-levels")->excludes(levelOption);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 prints help to stdout with exit 0 and errors to stderr with a code.
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }

    if (listLevels)
        return Lurkwood::Session::ListLevelsCommand(level.assetRoot, std::cout, std::cerr);
    if (!headless)
        std::fputs("lurkwood: the window build is not here yet; running headless\n", stderr);
    Platform::QuitSignal::Install();
    if (!level.levelId.empty()) {
        level.inputFile = input;
        level.reportFile = report;
        level.dataDir = options.dataDir;
        return Lurkwood::Session::RunLevelCommand(level, std::cout, std::cerr);
    }
    return Lurkwood::RunHeadlessDemo(options);
}
