// Lurkwood: plays in a window where there is a display; until the window build
// lands, every run is the headless demo of the engine and the framework.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "HeadlessDemo.hpp"
#include "platform/app/HeadlessDriver.hpp"

int main(int argc, char** argv) {
    CLI::App app{"Lurkwood - block the pursuers before the countdown ends."};
    Lurkwood::DemoOptions options;
    bool headless = false;
    app.add_flag("--headless", headless, "Run without a window (tests, bots, replays)");
    app.add_option("--seconds", options.seconds, "Length of the headless demo in game seconds")
        ->check(CLI::Range(0.1, 3600.0));
    app.add_flag("--quiet", options.quiet, "Print only the closing summary");
    app.add_flag("--fast", options.fast,
                 "Run the demo as fast as possible instead of in real time");
    app.add_option("--data-dir", options.dataDir,
                   "Where the save file and the analytics journals live "
                   "(default: $XDG_DATA_HOME/lurkwood or ~/.local/share/lurkwood)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 prints help to stdout with exit 0 and errors to stderr with a code.
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }

    if (!headless)
        std::fputs("lurkwood: the window build is not here yet; running the headless demo\n",
                   stderr);
    Platform::QuitSignal::Install();
    return Lurkwood::RunHeadlessDemo(options);
}
