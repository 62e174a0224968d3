// Lurkwood: plays in a window where there is a display; until the window build
// lands, every run is headless: a demo tour of levels played by built-in
// scripts, or one level played from an input script into a report.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "HeadlessDemo.hpp"
#include "game/session/SessionCommand.hpp"
#include "game/session/ValidateLevelsCommand.hpp"
#include "platform/app/HeadlessDriver.hpp"

namespace {

// CLI11's Range lets "nan" through (every comparison with NaN is false) and
// takes "inf" as a number; a limit of either would never end a run.
CLI::Validator FiniteRange(double low, double high) {
    const std::string range =
        "a number from " + CLI::detail::to_string(low) + " to " + CLI::detail::to_string(high);
    return CLI::Validator(
        [low, high, range](std::string& text) -> std::string {
            double value = 0;
            const char* end = text.data() + text.size();
            const auto [stop, error] = std::from_chars(text.data(), end, value);
            if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value) ||
                value < low || value > high)
                return "must be " + range + ", got '" + text + "'";
            return {};
        },
        "NUMBER in [" + CLI::detail::to_string(low) + " - " + CLI::detail::to_string(high) + "]");
}

// CLI11 reads "-5" into an unsigned number as 2^64 - 5.
const CLI::Validator kWholeNumber(
    [](std::string& text) -> std::string {
        std::uint64_t value = 0;
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        if (text.empty() || error != std::errc() || stop != end)
            return "must be a whole number from 0 to 18446744073709551615, got '" + text + "'";
        return {};
    },
    "UINT");

// An empty directory name would quietly fall back to the usual data directory.
const CLI::Validator kNotEmpty(
    [](std::string& text) -> std::string {
        return text.empty() ? std::string("must name a directory, got an empty name")
                            : std::string();
    },
    "DIR");

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Lurkwood - block the pursuers before the countdown ends."};
    Lurkwood::DemoOptions options;
    Lurkwood::Session::LevelCommand level;
    options.assetRoot = LURKWOOD_ASSET_DIR;
    bool headless = false;
    bool listLevels = false;
    std::string input, report;
    app.add_flag("--headless", headless, "Run without a window (tests, bots, replays)");
    app.add_option("--seconds", options.seconds,
                   "Game seconds each level of the headless demo may run at most")
        ->check(FiniteRange(0.1, 3600.0));
    app.add_flag("--quiet", options.quiet, "Print only the closing summary");
    app.add_flag("--verbose", options.verbose, "Print the game's log lines too");
    app.add_flag("--fast", options.fast,
                 "Run the demo as fast as possible instead of in real time");
    app.add_option("--data-dir", options.dataDir,
                   "Where the save file and the analytics journals live "
                   "(default: $XDG_DATA_HOME/lurkwood or ~/.local/share/lurkwood)")
        ->check(kNotEmpty);
    app.add_option("--asset-dir", options.assetRoot,
                   "Where the levels, records and prefabs are read from (default: the game's "
                   "own; for trying out level files)")
        ->check(kNotEmpty)
        ->check(CLI::ExistingDirectory);
    auto* levelOption =
        app.add_option("--level", level.levelId,
                       "Play this level from --input and write --report "
                       "(ids: --list-levels; without it, the save's current level)");
    auto* inputOption = app.add_option(
        "--input", input,
        "Input script: {\"events\": [{\"t\": 0, \"joystick\": [0, 1]}, {\"t\": 3, \"press\": "
        "\"done\"}]}, t in game seconds from the level's first frame");
    auto* reportOption =
        app.add_option("--report", report, "Where the level run writes its JSON report");
    auto* seedOption =
        app.add_option("--seed", level.seed, "Seed of everything random the level run owns")
            ->check(kWholeNumber);
    auto* maxOption = app.add_option("--max-seconds", level.maxSeconds,
                                     "Game seconds after which a level run stops (default 120)")
                          ->check(FiniteRange(0.0, 86400.0));
    app.add_flag("--list-levels", listLevels, "Print every level id, one a line, and exit");
    Lurkwood::Session::ValidateLevelsCommand validate;
    auto* validateCommand =
        app.add_subcommand("validate-levels",
                           "Play every catalogue level (or the given ones) idle, by its "
                           "solution and by its traps; print the table");
    validateCommand->add_option("ids", validate.levelIds, "Level ids (default: all)");
    // A level run is asked for by its script and report; --level picks the level.
    inputOption->needs(reportOption);
    reportOption->needs(inputOption);
    levelOption->needs(inputOption);
    seedOption->needs(inputOption);
    maxOption->needs(inputOption);
    inputOption->excludes("--seconds")->excludes("--fast")->excludes("--verbose");
    app.get_option("--list-levels")->excludes(levelOption)->excludes(inputOption);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 prints help to stdout with exit 0 and errors to stderr with a code.
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }

    level.assetRoot = options.assetRoot;
    validate.assetRoot = level.assetRoot;
    if (*validateCommand)
        return Lurkwood::Session::RunValidateLevelsCommand(validate, std::cout, std::cerr);
    if (listLevels)
        return Lurkwood::Session::ListLevelsCommand(level.assetRoot, std::cout, std::cerr);
    if (!headless)
        std::fputs("lurkwood: the window build is not here yet; running headless\n", stderr);
    Platform::QuitSignal::Install();
    if (!input.empty()) {
        level.inputFile = input;
        level.reportFile = report;
        level.dataDir = options.dataDir;
        return Lurkwood::Session::RunLevelCommand(level, std::cout, std::cerr);
    }
    return Lurkwood::RunHeadlessDemo(options);
}
