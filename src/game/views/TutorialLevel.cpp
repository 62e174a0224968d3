/*
 * Carries a tutorial through loading, play and end, and takes its event handlers off again. Set-up
 * runs player, script, then camera; the player's first move opens the player phase; a win or loss
 * is then scored, shown to the player and handed to AnnounceEnd. OnGameEnd acts only in the player
 * phase, while ForceWin and ForceLose skip that check.
 */
#include "game/views/TutorialLevel.hpp"

#include <algorithm>

#include "framework/core/ServiceLocator.hpp"
#include "game/views/CameraController.hpp"
#include "game/views/CanBeGrabbedObject.hpp"
#include "game/views/LevelRules.hpp"
#include "game/views/Player2.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/Rope.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/GameObject.hpp"

namespace Lurkwood::Views {

using Vantoril::GameCore::ServiceLocator;

TutorialLevel::~TutorialLevel() {
    // Destroyed without CleanUp, the level must not stay subscribed to
    // objects that outlive it or keep its rig registered.
    Unsubscribe();
    if (cameraRegistered) ServiceLocator::Unregister<CameraController>();
}

void TutorialLevel::Initialize() {
    state = GameState::Loading;
    InitializeLevelObjects();
}

void TutorialLevel::InitializeLevelObjects() {
    // Found before SetUpScript runs, because scripts subscribe to the player's events there.
    player = GetComponentInChildren<Player2>();
    if (player) {
        player->Initialize();
        Subscribe(*player, player->OnPlayerMove,
                  Platform::Listener<>(this, &TutorialLevel::OnPlayerMove));
    }

    SetUpScript();

    cameraController = GetComponentInChildren<CameraController>();
    if (cameraController) {
        cameraController->Initialize();
        cameraController->SetTarget(player ? &player->transform() : nullptr, {0, 0, 0});
        ServiceLocator::Register<CameraController>(cameraController);
        // A rig already registered stays, and is not this level's to remove.
        cameraRegistered = ServiceLocator::TryGet<CameraController>() == cameraController;
    }
}

void TutorialLevel::OnPlayerMove() {
    // Later moves stop here, so the start time is taken once and the start event raised once.
    if (state != GameState::Loading) return;
    state = GameState::PlayerPhase;
    startTime = Now();
    OnGameStartEvent.Raise();
}

void TutorialLevel::OnGameEnd(bool win) {
    if (state != GameState::PlayerPhase) return;
    // Set before anything is notified, so a nested OnGameEnd call returns at the check above.
    state = GameState::Ended;
    SetOutcome(win);
    // No countdown: a tutorial is scored with the level's whole time.
    const float remaining = levelData ? levelData->Time() : 0.0f;
    // With a Time() of 60, the record gets 60 as remaining, whatever LevelTime() says.
    if (levelData) levelData->OnLevelEnded(win, LevelTime(), remaining);
    if (win) {
        Win(remaining);
    } else {
        if (levelData) levelData->OnLevelLost();
        if (player) player->OnLost();
    }
    AnnounceEnd(win);
}

void TutorialLevel::Win(float playerRemainTime) {
    // Ordinary and forced wins both pass through here, so the hook runs for either.
    BeforeLevelWin();
    if (levelData) levelData->OnLevelWin(playerRemainTime);
    if (player) player->OnWin(LevelRules::MainCameraTransform(cameraController));
}

void TutorialLevel::ForceWin(int star) {
    // Set outright, so this also ends a level that is still loading.
    state = GameState::Ended;
    SetOutcome(true);
    const float remaining = LevelRules::ForcedRemainingTime(levelData, star);
    if (levelData) levelData->OnLevelEnded(true, LevelTime(), remaining);
    Win(remaining);
    AnnounceEnd(true);
}

void TutorialLevel::ForceLose() {
    state = GameState::Ended;
    SetOutcome(false);
    if (levelData) {
        // A forced loss reports 0 remaining, where OnGameEnd(false) reports the whole time.
        levelData->OnLevelEnded(false, LevelTime(), 0);
        levelData->OnLevelLost();
    }
    if (player) player->OnLost();
    AnnounceEnd(false);
}

void TutorialLevel::AnnounceEnd(bool win) {
    LevelRules::AnnounceEnd(*this, cameraController, player, win,
                            [this, win] { OnGameEndEvent.Raise(win); });
}

void TutorialLevel::Unsubscribe() {
    // The undo holds a plain reference to an event that lives in its source, so it may run only
    // while the Ref still finds that source.
    for (Subscription& s : subscriptions)
        if (s.source) s.undo();
    subscriptions.clear();
}

void TutorialLevel::CleanUp() {
    if (player) player->CleanUp();
    Unsubscribe();
    if (cameraRegistered) ServiceLocator::Unregister<CameraController>();
    // Cleared so that the destructor does not unregister a second time.
    cameraRegistered = false;
}

}  // namespace Lurkwood::Views
