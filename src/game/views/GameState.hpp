#pragma once
#include <cstdint>
#include <string_view>

namespace Lurkwood::Views {

// The phases of one level.
enum class GameState : std::int32_t {
    Loading = 0,      // initialised; waiting for the player's first movement
    PlayerPhase = 1,  // the countdown runs; the player moves and drags props
    EnemyPhase = 2,   // the player is frozen; pursuers search and move in turn
    Ended = 3,        // the outcome is decided
};

inline std::string_view ToString(GameState state) {
    switch (state) {
        case GameState::Loading:
            return "Loading";
        case GameState::PlayerPhase:
            return "PlayerPhase";
        case GameState::EnemyPhase:
            return "EnemyPhase";
        case GameState::Ended:
            return "Ended";
    }
    return "Unknown";
}

}  // namespace Lurkwood::Views
