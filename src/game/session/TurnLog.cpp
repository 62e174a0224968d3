/*
 * Gives each turn route its lowercase report word; a value outside the three cases yields
 * "unknown".
 */
#include "game/session/TurnLog.hpp"

namespace Lurkwood::Session {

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

}  // namespace Lurkwood::Session
