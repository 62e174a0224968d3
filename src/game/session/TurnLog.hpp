#pragma once
// What each pursuer did in the pursuer phase, in turn order. The level flow
// appends one turn per pursuer; runs and their reports read it back. The
// running session registers its log in the service registry as TurnLog.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Lurkwood::Session {

enum class TurnRoute {
    Direct,   // walked straight to the player
    Ladder,   // climbed a ladder set against a wall
    Partial,  // got as near as it could and stopped
};

std::string_view ToString(TurnRoute route);

struct Turn {
    std::string pursuer;  // the pursuer's object name
    TurnRoute route = TurnRoute::Direct;
    std::string ladder;       // the ladder used, empty when none
    std::string placeholder;  // where it was set, empty when none
    // Set up at the nearest placeholder it could be carried to although no
    // way to the player was found from any.
    bool fallback = false;
};

class TurnLog {
public:
    // Told of each turn as it is logged (before the pursuer moves).
    std::function<void(const Turn&)> onAppend;

    void Append(Turn turn) {
        turns.push_back(std::move(turn));
        if (onAppend) onAppend(turns.back());
    }
    const std::vector<Turn>& Turns() const { return turns; }
    void Clear() { turns.clear(); }

private:
    std::vector<Turn> turns;
};

}  // namespace Lurkwood::Session
