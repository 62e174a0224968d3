#pragma once
// Watches the levels of a booted game, one after another: each from the
// frame it appears, its phase changes (seen at the end of each frame), the
// pursuers' turns, its end event and, frame by frame, what it stands at
// (outcome, stars, time left, the player's place), all through the level's
// own events and accessors. A reload (retry, next, skip, a level picked from
// the list) unregisters the level and later destroys it with its scene: the
// observer lets go of it at the end of the frame that unregistered it, keeps
// what it last saw, and follows the next level when it appears.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/session/TurnLog.hpp"
#include "game/views/GameState.hpp"
#include "platform/math/Math.hpp"
#include "platform/scene/Object.hpp"

namespace Platform {
class Component;
class Engine;
class GameObject;
}  // namespace Platform

namespace Lurkwood::Views {
class ILevel;
class Player;
}  // namespace Lurkwood::Views

namespace Lurkwood::Session {

struct PhaseChange {
    Views::GameState state = Views::GameState::Loading;
    double t = 0;  // level time of the first frame that showed it
};

// One level as it was played, up to its reload or the end of the run.
struct LevelResult {
    std::string level;
    std::string levelTemplate;
    std::string outcome = "none";  // "win", "lost" or "none"
    std::optional<double> outcomeTime;
    std::int32_t stars = 0;
    // A level without a countdown scores a win with its whole time; none
    // when such a level is not won.
    std::optional<float> remainingTime;
    std::vector<PhaseChange> states;
    std::vector<Turn> turns;
    std::optional<Platform::Vector3> player;  // at the end; a ragdoll character by its hip
};

class LevelObserver {
public:
    // `findLevel` gives the running level, or null while there is none (yet,
    // or again during a reload); `levelTime` the level time of the current
    // frame.
    LevelObserver(Platform::Engine& engine, std::function<Views::ILevel*()> findLevel,
                  std::function<double()> levelTime);
    ~LevelObserver();
    LevelObserver(const LevelObserver&) = delete;
    LevelObserver& operator=(const LevelObserver&) = delete;

    std::function<void(const PhaseChange&)> onPhase;

    // The level followed now; null before the first and between a reload
    // and the next.
    Views::ILevel* Level() const { return level; }
    // Every level followed, in order, the current one last.
    const std::vector<LevelResult>& Played() const { return played; }
    // Every turn of the run; each level's own are in Played().
    TurnLog& Turns() { return turns; }
    // Of the level followed last: the end event's argument, once raised.
    std::optional<bool> EndEvent() const { return endEvent; }
    // Of the level followed last: engine real time of the frame that first
    // showed it ended.
    std::optional<double> EndedAtRealTime() const { return endedAtRealTime; }

    // Follows the running level now if there is one (the frame it appears
    // in); true while a level is followed.
    bool Attach();

private:
    void AtEndOfFrame();
    void Detach();
    // What the level stands at, taken while it is alive and registered.
    void Snapshot();
    void Record(Views::GameState state, double t);

    Platform::Engine& engine;
    std::function<Views::ILevel*()> findLevel;
    std::function<double()> levelTime;
    Views::ILevel* level = nullptr;
    // Reads as null once the level's object is destroyed.
    Platform::Ref<Platform::Component> levelObject;
    Platform::Ref<Platform::GameObject> playerObject;
    Platform::Ref<Views::Player> figure;
    std::size_t firstTurn = 0;
    std::vector<LevelResult> played;
    TurnLog turns;
    std::optional<bool> endEvent;
    std::optional<double> endedAtRealTime;
};

}  // namespace Lurkwood::Session
