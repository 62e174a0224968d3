#pragma once
// What every playable level offers the rest of the game: its phases, its
// countdown, its record and the ways to end it. The current level is
// registered in the service registry as ILevel.
#include <optional>

#include "framework/core/IEntity.hpp"
#include "framework/core/Timer.hpp"
#include "framework/levels/LevelData.hpp"
#include "game/views/GameState.hpp"
#include "game/views/PursuerTurn.hpp"
#include "platform/scene/Event.hpp"

namespace Lurkwood::Views {

class ILevel : public Vantoril::GameCore::IEntity {
public:
    // Raised once, when the player phase starts.
    Platform::Event<> OnGameStartEvent;
    // Raised two seconds of real time after the outcome was decided.
    Platform::Event<bool> OnGameEndEvent;
    // Raised as each pursuer's turn begins, in turn order (levels with pursuers).
    Platform::Event<const PursuerTurn&> OnTurn;

    virtual Vantoril::LevelSystem::LevelData* GetLevelData() const = 0;
    virtual void SetLevelData(Vantoril::LevelSystem::LevelData* data) = 0;
    // Null in levels without a countdown (the tutorials).
    virtual Vantoril::GameCore::Timer* PlayerTimer() const = 0;
    // Game time at which the player phase started; 0 before.
    virtual float StartTime() const = 0;
    virtual GameState State() const = 0;

    // Once the outcome is decided (State() Ended): whether the level was won.
    std::optional<bool> Outcome() const { return outcome; }

    virtual void ForceTimeUp() = 0;
    virtual void OnGameEnd(bool win) = 0;
    virtual void ForceWin(int star) = 0;
    virtual void ForceLose() = 0;

protected:
    void SetOutcome(bool win) { outcome = win; }

private:
    std::optional<bool> outcome;
};

}  // namespace Lurkwood::Views
