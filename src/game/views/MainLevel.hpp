#pragma once
// The level component of every ordinary level: it finds the level's actors in
// its own hierarchy, initialises them in a fixed order, runs the player phase
// under a countdown and the pursuers' phase after it, decides the outcome,
// reports it to the level record and tells the interface two seconds later.
//
// In the pursuer phase the pursuers take their turns one at a time, in
// hierarchy order: each walks to the player when the pursuers' surface leads
// there, else as near as the surface allows. A touch ends the level as a loss;
// with every turn over and nobody touched, the level is won. A pursuer with
// no direct way looks for a ladder it can reach and a placeholder the ladder
// can be carried to and from which the player can be reached; it fetches the
// ladder, sets it up there and climbs over. With no such pair it walks its
// partial route.
#include <memory>
#include <vector>

#include "framework/core/Timer.hpp"
#include "game/views/PlayableLevel.hpp"
#include "platform/math/Math.hpp"
#include "platform/time/Routine.hpp"

namespace Platform {
class FieldReader;
class NavMeshPath;
class NavMeshSurface;
class Rope;
}  // namespace Platform

namespace Lurkwood::Views {

class CameraController;
class CanBeGrabbedObject;
class Enemy;
class Ladder;
class LadderPlaceHolder;
class Player2;

class MainLevel final : public PlayableLevel {
public:
    ~MainLevel() override;

    // Authored: the surfaces the pursuers walk on and a carried ladder travels
    // over; both rebuilt from the current scene during the search.
    Platform::NavMeshSurface* navMeshEnemy = nullptr;
    Platform::NavMeshSurface* navMeshLadder = nullptr;

    // Appended to the level's template name: where its start's tiles are kept.
    static constexpr const char* kTileStoreExtension = ".navtiles";

    void Read(Platform::FieldReader& fields);

    void Initialize() override;
    void CleanUp() override;

    Vantoril::GameCore::Timer* PlayerTimer() const override { return playerTimer.get(); }

    void ForceTimeUp() override;
    void OnGameEnd(bool win) override;
    void ForceWin(int star) override;
    void ForceLose() override;

    Player2* GetPlayer() const { return player; }
    const std::vector<Enemy*>& Enemies() const { return enemies; }
    const std::vector<CanBeGrabbedObject*>& CanBeGrabbedObjects() const { return props; }
    const std::vector<Platform::Rope*>& Ropes() const { return ropes; }
    const std::vector<Ladder*>& Ladders() const { return ladders; }
    // Nearest to the player first once a search has sorted them.
    const std::vector<LadderPlaceHolder*>& LadderPlaceHolders() const { return ladderPlaceHolders; }
    CameraController* GetCameraController() const { return cameraController; }

private:
    void InitializeLevelObjects();
    // Both surfaces, from the tiles kept beside the level's template where
    // they still fit its start (see NavMeshTileStore).
    void BuildSurfacesAtStart();
    void OnPlayerMove();
    void OnTimeUp();
    // The pursuers' turns, in the order of `enemies`.
    Platform::Routine FindWays();
    // One pursuer's turn: the direct way when there is one, else the ladder
    // route when a ladder and a placeholder give one, else the partial route
    // as far as the surface allows. Raises OnTurn before the pursuer moves.
    Platform::Routine FindWay(Enemy& enemy);
    struct LadderChoice {
        Ladder* ladder = nullptr;
        LadderPlaceHolder* placeholder = nullptr;
        // No way to the player from any placeholder: the nearest one to the
        // player that some candidate could be carried to, all the same.
        bool fallback = false;
    };
    // The search for a ladder route: the unused ladders the pursuer can walk
    // to, nearest to it first; for each, the placeholders it can be carried
    // to, nearest to the player first; the first pair from which the player
    // can be reached; failing that, the fallback pair, into `choice`.
    // Queries reuse `path`; the surfaces are left rebuilt from whatever the
    // last test showed. Each test that shows something new to a surface
    // (a candidate's ladder surface, a placeholder's way up) has a frame of
    // its own, the scene as it was until then, so that a frame holds at most
    // one rebuild that may rasterise tiles; the frames depend only on what is
    // tested, never on how much a rebuild had to build.
    Platform::Routine ChooseLadder(Enemy& enemy, Platform::NavMeshPath& path,
                                   const Platform::Vector3& target, LadderChoice& choice);
    static void Rebuild(Platform::NavMeshSurface* surface);
    // Rebuilds `surface` from the scene as it stands in the last of `frames`
    // frames, this one included, the tiles the scene changed having been
    // handed to the build's workers in the first: the frames are always the
    // same number, so a turn's timing follows neither where things came to
    // rest nor how fast the workers were. What still moves is built in the
    // last frame.
    Platform::Routine RebuildOverFrames(Platform::NavMeshSurface* surface, int frames);
    // The frames a turn's first rebuild takes: what a player's moves change
    // (ten to fifteen tiles on the shipped levels, about 0.65 ms each on one
    // core) is built over them.
    static constexpr int kPlanningFrames = 4;
    // After two seconds of real time: the camera frames the result and the
    // interface hears of it.
    void AnnounceEnd(bool win, bool reframeOnPlayer);

    Player2* player = nullptr;
    std::vector<Enemy*> enemies;
    std::vector<CanBeGrabbedObject*> props;
    std::vector<Platform::Rope*> ropes;
    std::vector<Ladder*> ladders;
    std::vector<LadderPlaceHolder*> ladderPlaceHolders;
    CameraController* cameraController = nullptr;
    std::unique_ptr<Vantoril::GameCore::Timer> playerTimer;
    bool playerRegistered = false;
    bool cameraRegistered = false;
};

}  // namespace Lurkwood::Views
