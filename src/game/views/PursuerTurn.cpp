/*
 * Gives each turn route a fixed lower-case name, with "unknown" for a value outside the
 * enumerators.
 */
#include "game/views/PursuerTurn.hpp"

namespace Lurkwood::Views {

std::string_view ToString(TurnRoute route) {
    switch (route) {
        case TurnRoute::Direct:
            return "direct";
        case TurnRoute::Ladder:
            return "ladder";
        case TurnRoute::Partial:
            return "partial";
    }
    return "unknown";
}

}  // namespace Lurkwood::Views
