#pragma once

namespace Lurkwood {

struct DemoOptions {
    double seconds = 8.0;  // game time to run
    bool quiet = false;
};

// A small scene that exercises the engine and the framework without a window:
// a countdown on the persistent runner, a player walking waypoints, a crate
// sliding into place, a pursuer turning to face the player, phases in a state
// machine. Prints what happens and a closing summary; returns the exit code.
int RunHeadlessDemo(const DemoOptions& options);

}  // namespace Lurkwood
