#pragma once
// The bookkeeping every playable level keeps alike: its record, its phase and
// the game time its player phase started, measured on the game clock.
#include "game/views/ILevel.hpp"
#include "game/views/Level.hpp"

namespace Lurkwood::Views {

class PlayableLevel : public Level, public ILevel {
public:
    Vantoril::LevelSystem::LevelData* GetLevelData() const override { return levelData; }
    void SetLevelData(Vantoril::LevelSystem::LevelData* data) override { levelData = data; }
    float StartTime() const override { return static_cast<float>(startTime); }
    GameState State() const override { return state; }

protected:
    double Now() const;
    // Game seconds since the player phase started.
    float LevelTime() const;

    GameState state = GameState::Loading;
    double startTime = 0;
};

}  // namespace Lurkwood::Views
