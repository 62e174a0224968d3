#pragma once

#include <string>

namespace Lurkwood {

struct DemoOptions {
    double seconds = 12.0;  // game time to run at most
    bool quiet = false;
    std::string dataDir;  // empty: the usual application data directory
    bool fast = false;    // as fast as the machine goes, not paced to the wall clock
};

// A small scene that exercises the engine and the framework without a window:
// the launch chain (analytics, remote settings, advertising), the catalogue's
// current level with its countdown on the persistent runner, a player walking
// waypoints and tapping Done, a crate sliding into place, a pursuer turning to
// face the player, phases in a state machine, the result scored and saved and
// reported to the analytics journals of the data directory. Prints what
// happens and a closing summary; returns the exit code.
int RunHeadlessDemo(const DemoOptions& options);

}  // namespace Lurkwood
