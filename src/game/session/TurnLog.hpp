#pragma once
// The pursuers' turns of a run, in turn order, as the level raised them.
#include <functional>
#include <vector>

#include "game/views/PursuerTurn.hpp"

namespace Lurkwood::Session {

using Turn = Views::PursuerTurn;
using Views::TurnRoute;

class TurnLog {
public:
    // Told of each turn as it is logged (before the pursuer moves).
    std::function<void(const Turn&)> onAppend;

    void Append(Turn turn) {
        turns.push_back(std::move(turn));
        if (onAppend) onAppend(turns.back());
    }
    const std::vector<Turn>& Turns() const { return turns; }

private:
    std::vector<Turn> turns;
};

}  // namespace Lurkwood::Session
