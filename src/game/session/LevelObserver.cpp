#include "game/session/LevelObserver.hpp"

#include "game/views/ILevel.hpp"
#include "platform/scene/Engine.hpp"

namespace Lurkwood::Session {

LevelObserver::LevelObserver(Platform::Engine& engine, std::function<Views::ILevel*()> findLevel,
                             std::function<double()> levelTime)
    : engine(engine), findLevel(std::move(findLevel)), levelTime(std::move(levelTime)) {
    engine.OnEndOfFrame += Platform::Listener<>(this, "LevelObserver", [this] { AtEndOfFrame(); });
}

LevelObserver::~LevelObserver() {
    engine.OnEndOfFrame.RemoveOwner(this);
    if (!level) return;
    level->OnGameEndEvent.RemoveOwner(this);
    level->OnTurn.RemoveOwner(this);
}

bool LevelObserver::Attach() {
    if (level) return true;
    level = findLevel();
    if (!level) return false;
    level->OnGameEndEvent += Platform::Listener<bool>(this, "GameEnd", [this](bool win) {
        if (!endEvent) endEvent = win;
    });
    level->OnTurn += Platform::Listener<const Views::PursuerTurn&>(
        this, "Turn", [this](const Views::PursuerTurn& turn) { turns.Append(turn); });
    Record(level->State(), 0);
    return true;
}

void LevelObserver::AtEndOfFrame() {
    if (!Attach()) return;
    const Views::GameState state = level->State();
    if (states.back().state == state) return;
    Record(state, levelTime());
    if (state == Views::GameState::Ended && !endedAtRealTime) {
        endedAtRealTime = engine.Clock().realTime;
        outcomeTime = states.back().t;
    }
}

void LevelObserver::Record(Views::GameState state, double t) {
    states.push_back({state, t});
    if (onPhase) onPhase(states.back());
}

}  // namespace Lurkwood::Session
