#include "game/views/MainLevel.hpp"

#include <algorithm>
#include <unordered_map>

#include "framework/core/ServiceLocator.hpp"
#include "game/views/CameraController.hpp"
#include "game/views/CanBeGrabbedObject.hpp"
#include "game/views/Enemy.hpp"
#include "game/views/Ladder.hpp"
#include "game/views/LadderPlaceHolder.hpp"
#include "game/views/LevelRules.hpp"
#include "game/views/Player2.hpp"
#include "platform/navigation/NavMeshSurface.hpp"
#include "platform/navigation/NavMeshTileStore.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/Rope.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/templates/TemplateLibrary.hpp"

namespace Lurkwood::Views {

using Vantoril::GameCore::ServiceLocator;

MainLevel::~MainLevel() {
    // A level destroyed without CleanUp must not leave its countdown running
    // on the persistent runner or its services registered.
    if (playerTimer) playerTimer->Stop();
    if (cameraRegistered) ServiceLocator::Unregister<CameraController>();
    if (playerRegistered) ServiceLocator::Unregister<Player2>();
}

void MainLevel::Read(Platform::FieldReader& fields) {
    fields.Reference("navMeshEnemy", navMeshEnemy);
    fields.Reference("navMeshLadder", navMeshLadder);
}

void MainLevel::Initialize() {
    state = GameState::Loading;
    InitializeLevelObjects();
    playerTimer = std::make_unique<Vantoril::GameCore::Timer>(levelData ? levelData->Time() : 0.0f,
                                                              [this] { OnTimeUp(); });
}

void MainLevel::InitializeLevelObjects() {
    player = GetComponentInChildren<Player2>();
    enemies = GetComponentsInChildren<Enemy>();
    props = GetComponentsInChildren<CanBeGrabbedObject>();
    ropes = GetComponentsInChildren<Platform::Rope>();
    ladders = GetComponentsInChildren<Ladder>();
    ladderPlaceHolders = GetComponentsInChildren<LadderPlaceHolder>(true);

    if (player) {
        player->Initialize();
        player->OnPlayerMove += Platform::Listener<>(this, &MainLevel::OnPlayerMove);
        ServiceLocator::Register<Player2>(player);
        playerRegistered = true;
    }
    LevelRules::InitializeProps(props, ropes);
    for (Ladder* ladder : ladders) {
        ladder->Initialize();
        ladder->UseSurface(navMeshLadder);
    }
    // Shown only for a moment by the search.
    for (LadderPlaceHolder* spot : ladderPlaceHolders) spot->Show(false);

    // After the player's registration: a pursuer takes the player from it.
    for (Enemy* enemy : enemies) {
        enemy->Initialize();
        enemy->UseSurface(navMeshEnemy);
    }

    // Built once while the level loads: the search's rebuilds then redo only
    // the tiles the player's moves changed, and its frame stays short.
    BuildSurfacesAtStart();

    cameraController = GetComponentInChildren<CameraController>();
    if (cameraController) {
        cameraController->Initialize();
        cameraController->SetTarget(player ? &player->transform() : nullptr, {0, 0, 0});
        ServiceLocator::Register<CameraController>(cameraController);
        cameraRegistered = true;
    }
}

void MainLevel::BuildSurfacesAtStart() {
    // A level starts the same way every time: the tiles of its start are
    // kept beside its template, and only what changed since is rasterised.
    auto* templates = ServiceLocator::TryGet<Platform::TemplateLibrary>();
    if (!templates || !levelData) {
        Rebuild(navMeshEnemy);
        Rebuild(navMeshLadder);
        return;
    }
    Platform::NavMeshTileStore store(templates->Root() /
                                     (levelData->LevelTemplate() + kTileStoreExtension));
    store.Load();
    for (Platform::NavMeshSurface* surface : {navMeshEnemy, navMeshLadder})
        if (surface) surface->UseTileStore(&store);
    Rebuild(navMeshEnemy);
    Rebuild(navMeshLadder);
    for (Platform::NavMeshSurface* surface : {navMeshEnemy, navMeshLadder})
        if (surface) surface->UseTileStore(nullptr);
    store.Save();
}

void MainLevel::OnPlayerMove() {
    if (state != GameState::Loading) return;
    state = GameState::PlayerPhase;
    playerTimer->Count();
    startTime = Now();
    OnGameStartEvent.Raise();
}

void MainLevel::OnTimeUp() {
    if (state != GameState::PlayerPhase) return;
    state = GameState::EnemyPhase;
    if (player) player->TimeUp();
    for (CanBeGrabbedObject* prop : props) prop->SetKinematic();
    for (Ladder* ladder : ladders) ladder->TimeUp();
    for (Enemy* enemy : enemies) enemy->OnPhaseStart();
    StartRoutine(FindWays());
}

void MainLevel::ForceTimeUp() {
    // Before the first move there is nothing to stop.
    if (state != GameState::PlayerPhase) return;
    playerTimer->Stop();
    OnTimeUp();
}

Platform::Routine MainLevel::FindWays() {
    // The phase change shows for at least a frame, even with no pursuer.
    co_await Platform::NextFrame{};
    for (Enemy* enemy : enemies) {
        if (state != GameState::EnemyPhase) co_return;
        if (cameraController) cameraController->SetTarget(&enemy->transform(), {0, 0, 0});
        co_await FindWay(*enemy);
    }
    if (state == GameState::EnemyPhase) OnGameEnd(true);
}

Platform::Routine MainLevel::FindWay(Enemy& enemy) {
    if (!player) co_return;
    co_await RebuildOverFrames(navMeshEnemy, kPlanningFrames);
    if (state != GameState::EnemyPhase) co_return;
    Platform::NavMeshPath path;  // reused by every query of this turn
    const Platform::Vector3 target = player->transform().Position();
    PursuerTurn turn;
    turn.pursuer = enemy.gameObject().Name();

    // Logged before the walk: a touch may end the level while it goes on.
    if (enemy.CalculatePath(target, path)) {
        turn.route = TurnRoute::Direct;
        OnTurn.Raise(turn);
        co_await enemy.MovePath(path, target, 0, true);
        co_return;
    }
    // A ladder route: fetch the chosen ladder, carry it to the chosen
    // placeholder, set it up and climb over.
    LadderChoice choice;
    co_await ChooseLadder(enemy, path, target, choice);
    if (state != GameState::EnemyPhase) co_return;
    if (choice.ladder && choice.placeholder) {
        Ladder& ladder = *choice.ladder;
        LadderPlaceHolder& spot = *choice.placeholder;
        turn.route = TurnRoute::Ladder;
        turn.ladder = ladder.gameObject().Name();
        turn.placeholder = spot.gameObject().Name();
        turn.fallback = choice.fallback;
        OnTurn.Raise(turn);

        ladder.Used = true;
        ladder.TurnOffNavmesh();
        Rebuild(navMeshEnemy);
        const Platform::Vector3 ladderPos = ladder.transform().Position();
        enemy.CalculatePath(ladderPos, path);
        co_await enemy.MovePath(path, ladderPos, Ladder::kCarryStoppingDistance, false);
        if (state != GameState::EnemyPhase) co_return;

        Rebuild(navMeshLadder);
        const Platform::Vector3 spotPos = spot.transform().Position();
        ladder.CalculatePath(spotPos, path);
        co_await ladder.MovePath(path, spotPos, spot.transform().Rotation(), enemy);
        if (state != GameState::EnemyPhase) co_return;

        ladder.TurnOnNavmesh();
        Rebuild(navMeshEnemy);
        enemy.CalculatePath(target, path);
        co_await enemy.MovePath(path, target, 0, true);
        co_return;
    }

    // No way to the player: as near as the surface allows. The search may
    // have left the surface built with a placeholder's way up shown, so it is
    // rebuilt from the scene as it stands.
    Rebuild(navMeshEnemy);
    enemy.CalculatePath(target, path);
    turn.route = TurnRoute::Partial;
    OnTurn.Raise(turn);
    co_await enemy.MovePath(path, target, 0, true);
}

void MainLevel::Rebuild(Platform::NavMeshSurface* surface) {
    if (surface) surface->BuildNavMesh();
}

Platform::Routine MainLevel::RebuildOverFrames(Platform::NavMeshSurface* surface, int frames) {
    if (!surface) co_return;
    // The workers rasterise what changed while the frames go on. A frame
    // that comes before they are through waits for an even share of the
    // tiles only (helping with them), so that no frame waits longer than
    // it must; on a fast enough machine none waits at all.
    const int tiles = surface->StartTilesAhead();
    for (int frame = 1; frame < frames; ++frame) {
        co_await Platform::NextFrame{};
        if (state != GameState::EnemyPhase) co_return;
        if (frame + 1 < frames) surface->AwaitTilesAhead(tiles * frame / (frames - 1));
    }
    // Takes the tiles built ahead, and builds what moved since.
    Rebuild(surface);
}

Platform::Routine MainLevel::ChooseLadder(Enemy& enemy, Platform::NavMeshPath& path,
                                          const Platform::Vector3& target, LadderChoice& choice) {
    choice = {};
    if (!navMeshEnemy || !navMeshLadder) co_return;
    const Platform::Vector3 enemyPos = enemy.transform().Position();

    // The ladders the pursuer can walk to, on a surface without their own
    // way up; nearest to the pursuer first, ties in level order.
    std::vector<Ladder*> candidates;
    for (Ladder* ladder : ladders) {
        if (ladder->Used) continue;
        ladder->TurnOffNavmesh();
        Rebuild(navMeshEnemy);
        ladder->TurnOnNavmesh();
        if (enemy.CalculatePath(ladder->transform().Position(), path)) candidates.push_back(ladder);
    }
    auto squared = [](const Platform::Vector3& a, const Platform::Vector3& b) {
        const Platform::Vector3 d = a - b;
        return glm::dot(d, d);
    };
    std::stable_sort(candidates.begin(), candidates.end(), [&](Ladder* a, Ladder* b) {
        return squared(a->transform().Position(), enemyPos) <
               squared(b->transform().Position(), enemyPos);
    });

    // For each placeholder, the candidates that could be carried there, in
    // candidate order.
    std::unordered_map<LadderPlaceHolder*, std::vector<Ladder*>> carriable;
    for (Ladder* ladder : candidates) {
        co_await Platform::NextFrame{};
        if (state != GameState::EnemyPhase) co_return;
        ladder->TurnOffNavmesh();
        Rebuild(navMeshLadder);
        std::stable_sort(ladderPlaceHolders.begin(), ladderPlaceHolders.end(),
                         [&](LadderPlaceHolder* a, LadderPlaceHolder* b) {
                             return squared(a->transform().Position(), target) <
                                    squared(b->transform().Position(), target);
                         });
        for (LadderPlaceHolder* spot : ladderPlaceHolders) {
            const Platform::Vector3 spotPos = spot->transform().Position();
            if (!ladder->CalculatePath(spotPos, path)) continue;
            carriable[spot].push_back(ladder);
            // The ladder's way is off only for the surfaces built without it;
            // across frames it is as it was.
            ladder->TurnOnNavmesh();
            co_await Platform::NextFrame{};
            if (state != GameState::EnemyPhase) co_return;
            ladder->TurnOffNavmesh();
            spot->Show(true);
            Rebuild(navMeshEnemy);
            // Would a pursuer standing at the set-up ladder reach the player?
            const Platform::Vector3 remembered = enemy.transform().Position();
            enemy.transform().SetPosition(spotPos + Platform::Vector3{0, 1, 0});
            const bool reaches = enemy.CalculatePath(target, path);
            enemy.transform().SetPosition(remembered);
            spot->Show(false);
            if (reaches) {
                choice = {ladder, spot};
                break;
            }
        }
        ladder->TurnOnNavmesh();
        if (choice.ladder) break;
    }
    if (choice.ladder) co_return;
    for (LadderPlaceHolder* spot : ladderPlaceHolders) {
        const auto found = carriable.find(spot);
        if (found == carriable.end() || found->second.empty()) continue;
        choice = {found->second.front(), spot, true};
        co_return;
    }
}

void MainLevel::OnGameEnd(bool win) {
    if (state != GameState::EnemyPhase) return;
    state = GameState::Ended;
    SetOutcome(win);
    const float remaining = playerTimer->Remaining;
    if (levelData) levelData->OnLevelEnded(win, LevelTime(), remaining);
    if (win) {
        if (levelData) levelData->OnLevelWin(remaining);
        if (player) player->OnWin(LevelRules::MainCameraTransform(cameraController));
        for (Enemy* enemy : enemies) enemy->OnLost();
    } else {
        if (levelData) levelData->OnLevelLost();
        if (player) player->OnLost();
        for (Enemy* enemy : enemies)
            enemy->OnWin(LevelRules::MainCameraTransform(cameraController));
    }
    AnnounceEnd(win, win);
}

void MainLevel::ForceWin(int star) {
    state = GameState::Ended;
    SetOutcome(true);
    const float remaining = LevelRules::ForcedRemainingTime(levelData, star);
    if (levelData) {
        levelData->OnLevelEnded(true, LevelTime(), remaining);
        levelData->OnLevelWin(remaining);
    }
    if (player) player->OnWin(LevelRules::MainCameraTransform(cameraController));
    for (Enemy* enemy : enemies) enemy->OnLost();
    AnnounceEnd(true, true);
}

void MainLevel::ForceLose() {
    state = GameState::Ended;
    SetOutcome(false);
    if (levelData) {
        levelData->OnLevelEnded(false, LevelTime(), 0);
        levelData->OnLevelLost();
    }
    if (player) player->OnLost();
    AnnounceEnd(false, false);
}

void MainLevel::AnnounceEnd(bool win, bool reframeOnPlayer) {
    LevelRules::AnnounceEnd(*this, cameraController, player, reframeOnPlayer,
                            [this, win] { OnGameEndEvent.Raise(win); });
}

void MainLevel::CleanUp() {
    if (playerTimer) playerTimer->Stop();
    if (player) {
        player->OnPlayerMove -= Platform::Listener<>(this, &MainLevel::OnPlayerMove);
        player->CleanUp();
    }
    for (Enemy* enemy : enemies) enemy->CleanUp();
    if (cameraRegistered) ServiceLocator::Unregister<CameraController>();
    if (playerRegistered) ServiceLocator::Unregister<Player2>();
    cameraRegistered = playerRegistered = false;
}

}  // namespace Lurkwood::Views
