#pragma once

#include <string>

namespace Lurkwood {

struct DemoOptions {
    double seconds = 60.0;  // game time each level may run at most
    bool quiet = false;     // the closing summary only
    bool verbose = false;   // the game's log lines too
    std::string dataDir;    // empty: the usual application data directory
    bool fast = false;      // as fast as the machine goes, not paced to the wall clock
    std::string assetRoot;  // levels, records, prefabs
};

// Plays a short tour of the game's levels without a window, each from a
// built-in input script, in real time: the launch services, the player's
// moves, Done, the pursuers' turns as they happen and the outcome, scored
// and saved to the data directory like any play. Prints what happens and a
// closing summary; returns the exit code (0 when every level reached an
// outcome).
int RunHeadlessDemo(const DemoOptions& options);

}  // namespace Lurkwood
