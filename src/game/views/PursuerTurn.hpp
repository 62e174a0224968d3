#pragma once
// What one pursuer did in the pursuer phase; the level raises one per
// pursuer, in turn order, as the turn begins.
#include <string>
#include <string_view>

namespace Lurkwood::Views {

enum class TurnRoute {
    Direct,   // walked straight to the player
    Ladder,   // climbed a ladder set against a wall
    Partial,  // got as near as it could and stopped
};

std::string_view ToString(TurnRoute route);

struct PursuerTurn {
    std::string pursuer;  // the pursuer's object name
    TurnRoute route = TurnRoute::Direct;
    std::string ladder;       // the ladder used, empty when none
    std::string placeholder;  // where it was set, empty when none
    // Set up at the nearest placeholder it could be carried to although no
    // way to the player was found from any.
    bool fallback = false;
};

}  // namespace Lurkwood::Views
