#pragma once
// Watches the level of a booted game from the frame it appears: its phase
// changes (seen at the end of each frame), the pursuers' turns and its end
// event, all through the level's own events and accessors.
#include <functional>
#include <optional>
#include <vector>

#include "game/session/TurnLog.hpp"
#include "game/views/GameState.hpp"

namespace Platform {
class Engine;
}

namespace Lurkwood::Views {
class ILevel;
}

namespace Lurkwood::Session {

struct PhaseChange {
    Views::GameState state = Views::GameState::Loading;
    double t = 0;  // level time of the first frame that showed it
};

class LevelObserver {
public:
    // `findLevel` gives the running level, or null while there is none yet;
    // `levelTime` the level time of the current frame.
    LevelObserver(Platform::Engine& engine, std::function<Views::ILevel*()> findLevel,
                  std::function<double()> levelTime);
    ~LevelObserver();
    LevelObserver(const LevelObserver&) = delete;
    LevelObserver& operator=(const LevelObserver&) = delete;

    std::function<void(const PhaseChange&)> onPhase;

    // Null until the level has appeared.
    Views::ILevel* Level() const { return level; }
    const std::vector<PhaseChange>& States() const { return states; }
    TurnLog& Turns() { return turns; }
    // The end event's argument, once raised.
    std::optional<bool> EndEvent() const { return endEvent; }
    // Engine real time of the frame that first showed the level ended.
    std::optional<double> EndedAtRealTime() const { return endedAtRealTime; }
    std::optional<double> OutcomeTime() const { return outcomeTime; }

    // Attaches now if the level is there (the frame it appears in).
    bool Attach();

private:
    void AtEndOfFrame();
    void Record(Views::GameState state, double t);

    Platform::Engine& engine;
    std::function<Views::ILevel*()> findLevel;
    std::function<double()> levelTime;
    Views::ILevel* level = nullptr;
    std::vector<PhaseChange> states;
    TurnLog turns;
    std::optional<bool> endEvent;
    std::optional<double> endedAtRealTime;
    std::optional<double> outcomeTime;
};

}  // namespace Lurkwood::Session
