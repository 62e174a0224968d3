// Lurkwood: plays a level in a window; with --headless, the same game runs
// without one: a demo tour of levels played by built-in scripts, or one level
// played from an input script into a report.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "HeadlessDemo.hpp"
#include "WindowRun.hpp"
#include "framework/ui/DevelopmentMode.hpp"
#include "game/session/SessionCommand.hpp"
#include "game/session/ValidateLevelsCommand.hpp"
#include "platform/app/HeadlessDriver.hpp"
#include "platform/files/AssetDirectory.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/RenderQuality.hpp"
#include "platform/render/RenderScale.hpp"

namespace {

// Beside the installed program first, then the build tree's link.
std::filesystem::path FindAssets(const std::string& chosen) {
    // The chosen name is empty unless --asset-dir was given. Failure arrives as an exception,
    // which main reports.
    return Platform::AssetDirectory::Find(chosen, {LURKWOOD_RELATIVE_ASSET_DIR, "assets"});
}

// CLI11's Range lets "nan" through (every comparison with NaN is false) and
// takes "inf" as a number; a limit of either would never end a run.
CLI::Validator FiniteRange(double low, double high) {
    const std::string range =
        "a number from " + CLI::detail::to_string(low) + " to " + CLI::detail::to_string(high);
    // CLI11 takes an empty string as acceptance and other text as the error message. The bounds
    // and the range text are captured by value because the validator outlives this call.
    return CLI::Validator(
        [low, high, range](std::string& text) -> std::string {
            double value = 0;
            const char* end = text.data() + text.size();
            // from_chars ignores the locale and skips no blanks. It stops at the first character
            // that does not fit, so "5s" yields 5 with stop on the "s", and the comparison with
            // end refuses it.
            const auto [stop, error] = std::from_chars(text.data(), end, value);
            // Both bounds are allowed values: with 0.1 to 3600, "0.1" and "3600" pass and "3600.5"
            // does not. The isfinite test has to stand beside the comparisons, since NaN is
            // neither below low nor above high.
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
        // For an unsigned type from_chars knows no minus sign, so "-5" is an error and does not
        // wrap around. "1.5" stops at the point, and 18446744073709551616, one past the largest
        // value, is reported as out of range.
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

// Text that passes here is later handed to ParseRenderScale, whose result main dereferences
// without a test, so the two must agree on what is valid.
const CLI::Validator kRenderScale(
    [](std::string& text) { return Platform::RenderScaleProblem(text); }, "auto|0.5..1");

// An empty file name would quietly write nothing.
const CLI::Validator kFileName(
    [](std::string& text) -> std::string {
        // An empty --screenshot would also change the kind of run: RunWindowCommand tells a
        // picture from a person's play by whether that name is empty.
        return text.empty() ? std::string("must name a file, got an empty name") : std::string();
    },
    "FILE");

}  // namespace

// Declares the options, parses them in one go, checks the combinations CLI11 cannot express, then
// hands over to exactly one command. The order of choice is the level list, validation, the
// window, a headless level with a script, and last the demo tour. Errors in the command line exit
// with 2.
int main(int argc, char** argv) {
    CLI::App app{"Lurkwood - block the pursuers before the countdown ends."};
    // CLI11 keeps references to the variables bound below and writes to them during parse, so they
    // must live in this scope until then, and their initial values are the defaults.
    Lurkwood::DemoOptions options;
    Lurkwood::Session::LevelCommand level;
    bool headless = false;
    bool listLevels = false;
    std::string input, report, record, screenshot, assets;
    std::uint64_t frames = 1;
    std::uint64_t seed = 0;
    // Declared ahead of the options that exclude it: excludes("--headless") looks the option up by
    // name, and CLI11 throws for a name it has not been given yet.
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
    app.add_option("--asset-dir", assets,
                   "Where the levels, records and prefabs are read from (default: "
                   "$LURKWOOD_ASSETS, else the game's own beside the program; for trying out "
                   "level files)")
        ->check(kNotEmpty)
        ->check(CLI::ExistingDirectory);
    // The returned pointers are kept for the rules between options and for count(), which tells a
    // value that was typed from a default.
    auto* levelOption = app.add_option("--level", level.levelId,
                                       "Play this level (default in a window: the save's "
                                       "current level; ids: --list-levels)");
    auto* inputOption = app.add_option(
        "--input", input,
        "Input script: {\"events\": [{\"t\": 0, \"joystick\": [0, 1]}, {\"t\": 3, \"press\": "
        "\"done\"}]}, t in game seconds from the level's first frame");
    auto* reportOption =
        app.add_option("--report", report, "Where the level run writes its JSON report");
    auto* recordOption =
        app.add_option(
               "--record", record,
               "Write the play as an input script (with its frame times) that replays it headless")
            ->check(kFileName);
    auto* screenshotOption =
        app.add_option("--screenshot", screenshot,
                       "Draw the level (offscreen when there is no display) and write the "
                       "picture as PNG")
            ->check(kFileName);
    auto* framesOption =
        app.add_option("--frames", frames, "Frames to play before the screenshot (default 1)")
            ->check(CLI::Range(std::uint64_t{1}, std::uint64_t{1000000}));
    auto* seedOption =
        app.add_option("--seed", seed,
                       "Seed of everything random the level run owns (default headless: the "
                       "input script's, else 1; in a window: from the clock, and logged)")
            ->check(kWholeNumber);
    // The upper bound equals kWindowMaxSeconds, the limit a window run gets when this option is
    // absent.
    auto* maxOption = app.add_option("--max-seconds", level.maxSeconds,
                                     "Game seconds after which a level run stops (default "
                                     "120 headless, none in a window)")
                          ->check(FiniteRange(0.0, 86400.0));
    bool watch = false;
    auto* watchOption = app.add_flag(
        "--watch", watch,
        "For level authors: reload the level in the window whenever its template or a prefab "
        "it uses changes on disk; the play goes on until the window closes");
    bool dev = false;
    app.add_flag("--dev", dev,
                 "Keep the development overlay on screen: frames per second, the level, its "
                 "phase and pursuer turn, and buttons that end the level with a chosen result, "
                 "switch to the first-person camera, unlock everything and add stars");
    std::string quality = "auto";
    app.add_option("--quality", quality,
                   "What a window frame may cost: low, high, or auto (low on a software "
                   "renderer, high on a GPU)")
        ->check(CLI::IsMember({"auto", "low", "high"}))
        ->excludes("--headless");
    std::string renderScale = "auto";
    app.add_option("--render-scale", renderScale,
                   "The share of the window's width and height the 3D scene is drawn at, "
                   "0.5 to 1, the interface always at the full size; auto (the default) "
                   "follows the frame times on a software renderer and is 1 elsewhere and "
                   "in screenshots")
        ->check(kRenderScale)
        ->excludes("--headless");
    app.add_flag("--list-levels", listLevels, "Print every level id, one a line, and exit");
    Lurkwood::Session::ValidateLevelsCommand validate;
    auto* validateCommand =
        app.add_subcommand("validate-levels",
                           "Play every catalogue level (or the given ones) idle, by its "
                           "solution and by its traps; print the table");
    validateCommand->add_option("ids", validate.levelIds, "Level ids (default: all)");
    // Without a screenshot the frame count would have no effect, so CLI11 refuses it alone.
    framesOption->needs(screenshotOption);
    watchOption->excludes("--headless")->excludes(screenshotOption)->excludes(recordOption);
    screenshotOption->excludes("--headless");
    // Pacing and length of the demo tour do not mix with the options of a single level run. CLI11
    // applies an exclusion both ways, so declaring it on one side is enough. --quiet stays free to
    // combine with either.
    levelOption->excludes("--seconds")->excludes("--fast")->excludes("--verbose");
    for (auto* option :
         {inputOption, reportOption, recordOption, screenshotOption, seedOption, maxOption})
        option->excludes("--seconds")->excludes("--fast");
    app.get_option("--list-levels")->excludes(levelOption)->excludes(inputOption);
    // The checks after parse throw CLI11's own error type inside this try, so they are printed and
    // coded like its built-in errors. Plain --headless passes and runs the tour; --headless --seed
    // 3 fails for want of --input, and adding --input alone still fails for want of --report.
    try {
        app.parse(argc, argv);
        // A headless level run is asked for by its script and report; --level
        // picks the level. A window plays the save's current level without them.
        if (headless &&
            (levelOption->count() || reportOption->count() || recordOption->count() ||
             seedOption->count() || maxOption->count()) &&
            !inputOption->count())
            throw CLI::RequiresError("--level, --report, --record, --seed and --max-seconds",
                                     "--input when headless");
        if (headless && inputOption->count() && !reportOption->count())
            throw CLI::RequiresError("--input", "--report when headless");
    } catch (const CLI::ParseError& e) {
        // CLI11 prints help to stdout with exit 0 and errors to stderr with a code.
        const int code = app.exit(e);
        // CLI11 has a separate code for each kind of error; they are folded into 2, while --help,
        // which also arrives as a ParseError, keeps its 0.
        return code == 0 ? 0 : 2;
    }

    // Resolved before the branches because each command below reads from the asset root.
    try {
        level.assetRoot = FindAssets(assets);
    } catch (const std::exception& e) {
        std::cerr << "lurkwood: " << e.what() << "\n";
        return Lurkwood::Session::kExitBadRun;
    }
    if (listLevels)
        return Lurkwood::Session::ListLevelsCommand(level.assetRoot, std::cout, std::cerr);
    validate.assetRoot = level.assetRoot;
    // A subcommand converts to true once it was named on the command line.
    if (*validateCommand)
        return Lurkwood::Session::RunValidateLevelsCommand(validate, std::cout, std::cerr);
    // Comes after listing and validating have returned, and before any of the runs that play on
    // below.
    Platform::QuitSignal::Install();
    Vantoril::UI::DevelopmentMode::SetEnabled(dev);
    // A level run prints the game's log lines unless asked to print only its summary.
    if (options.quiet) Platform::Log::SetConsoleEnabled(false);
    level.inputFile = input;
    level.reportFile = report;
    level.recordFile = record;
    level.dataDir = options.dataDir;
    // Copied only when typed, so an explicit --seed 0 counts as a seed, while an absent one leaves
    // the choice to the run, as ChooseSeed does for a window.
    if (seedOption->count()) level.seed = seed;
    if (!headless) {
        Lurkwood::WindowCommand window;
        window.level = level;
        // Tests whether the option was given and not its value: a typed --max-seconds 120 stays
        // 120 in a window, though it equals the headless default.
        if (!maxOption->count()) window.level.maxSeconds = Lurkwood::kWindowMaxSeconds;
        window.screenshotFile = screenshot;
        window.frames = frames;
        window.watch = watch;
        // ParseRenderQuality returns an optional; dereferencing it relies on the IsMember check,
        // so a name added to that list must also be one the parser knows.
        window.quality = *Platform::ParseRenderQuality(quality);
        window.renderScale = *Platform::ParseRenderScale(renderScale);
        return Lurkwood::RunWindowCommand(window, std::cout, std::cerr);
    }
    // Only headless runs get here, and the checks after parsing have made sure that a script comes
    // with a report.
    if (!input.empty()) return Lurkwood::Session::RunLevelCommand(level, std::cout, std::cerr);
    // The demo's other settings were bound straight to its options; only the asset root was
    // resolved separately and has to be copied.
    options.assetRoot = level.assetRoot.string();
    return Lurkwood::RunHeadlessDemo(options);
}
