/*
 * Turns a running game's levels into a list of results. The engine's end-of-frame event drives it:
 * each frame settles which level is followed, logs a change of state, then refreshes the last
 * entry of `played`. Listeners on the level itself add its turns and its end event in between.
 * Letting go of a level leaves its entry in place, and the next level gets a new one.
 */
#include "game/session/LevelObserver.hpp"

#include <string_view>

#include "framework/levels/LevelData.hpp"
#include "game/views/ILevel.hpp"
#include "game/views/Player.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"

namespace Lurkwood::Session {

namespace {

// Depth first, the object itself before its children, so of several objects with the same name the
// first in child order wins.
Platform::GameObject* FindByName(Platform::GameObject& object, std::string_view name) {
    if (object.Name() == name) return &object;
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        if (auto* found = FindByName(*object.Child(i), name)) return found;
    return nullptr;
}

}  // namespace

LevelObserver::LevelObserver(Platform::Engine& engine, std::function<Views::ILevel*()> findLevel,
                             std::function<double()> levelTime)
    : engine(engine), findLevel(std::move(findLevel)), levelTime(std::move(levelTime)) {
    engine.OnEndOfFrame += Platform::Listener<>(this, "LevelObserver", [this] { AtEndOfFrame(); });
}

LevelObserver::~LevelObserver() {
    // The listener captures `this`, so it must be gone before the observer is.
    engine.OnEndOfFrame.RemoveOwner(this);
    Detach();
}

bool LevelObserver::Attach() {
    Views::ILevel* running = findLevel();
    if (level) {
        // An equal pointer is not enough: `levelObject` reads as null once the object behind it is
        // destroyed, and then the level is dropped.
        if (running == level && levelObject) return true;
        // Unregistered by a reload, or gone with its scene: what was seen last stays.
        const Views::ILevel* gone = level;
        // Clears `level`, hence the copy in `gone` for the comparison below.
        Detach();
        if (running == gone) return false;
    }
    if (!running) return false;
    level = running;
    auto* component = dynamic_cast<Platform::Component*>(running);
    levelObject = component;
    endEvent.reset();
    endedAtRealTime.reset();
    firstTurn = turns.Turns().size();
    LevelResult& result = played.emplace_back();
    if (const auto* record = level->GetLevelData()) {
        result.level = record->Id();
        result.levelTemplate = record->LevelTemplate();
    }
    if (component)
        if (auto* player = FindByName(component->gameObject(), "Player")) {
            playerObject = player;
            // The ragdoll character's own object stays put; its hip walks.
            figure = player->GetComponent<Views::Player>();
        }
    level->OnGameEndEvent += Platform::Listener<bool>(this, "GameEnd", [this](bool win) {
        // The first end event stands; a later one does not change it.
        if (!endEvent) endEvent = win;
    });
    level->OnTurn += Platform::Listener<const Views::PursuerTurn&>(
        this, "Turn", [this](const Views::PursuerTurn& turn) {
            turns.Append(turn);
            // Looked up at each turn, because a reference kept from `emplace_back` would dangle
            // once `played` grows.
            played.back().turns.push_back(turn);
        });
    // The first level appears before the script's clock starts: its time is 0.
    Record(level->State(), played.size() == 1 ? 0 : levelTime());
    Snapshot();
    return true;
}

void LevelObserver::Detach() {
    if (!level) return;
    // A destroyed level took its events with it; `level` then dangles and must not be touched.
    if (levelObject) {
        level->OnGameEndEvent.RemoveOwner(this);
        level->OnTurn.RemoveOwner(this);
    }
    level = nullptr;
    levelObject = nullptr;
    playerObject = nullptr;
    figure = nullptr;
}

void LevelObserver::AtEndOfFrame() {
    if (!Attach()) return;
    LevelResult& result = played.back();
    const Views::GameState state = level->State();
    // `states` is never empty here, as Attach records the state it finds. A state entered and left
    // within one frame leaves no entry.
    if (result.states.back().state != state) {
        Record(state, levelTime());
        if (state == Views::GameState::Ended && !endedAtRealTime) {
            endedAtRealTime = engine.Clock().realTime;
            result.outcomeTime = result.states.back().t;
        }
    }
    Snapshot();
}

// Needs a followed level. Values the level does not give now keep what an earlier frame stored.
void LevelObserver::Snapshot() {
    LevelResult& result = played.back();
    const auto* record = level->GetLevelData();
    if (const auto won = level->Outcome()) result.outcome = *won ? "win" : "lost";
    if (result.outcome == "win" && record) result.stars = record->TempStar();
    if (const auto* timer = level->PlayerTimer())
        result.remainingTime = timer->Remaining;
    else if (result.outcome == "win" && record)
        result.remainingTime = record->Time();  // a level without a countdown wins with all of it
    if (Platform::GameObject* player = playerObject.Get()) {
        result.player = player->transform().Position();
        if (Views::Player* character = figure.Get())
            if (Platform::Transform* hip = character->Hip()) result.player = hip->Position();
    }
}

void LevelObserver::Record(Views::GameState state, double t) {
    played.back().states.push_back({state, t});
    if (onPhase) onPhase(played.back().states.back());
}

}  // namespace Lurkwood::Session
