/*
 * Runs the level from set-up to a single outcome. Initialize wires up props, camera rig and player
 * and leaves the state at Loading; Update moves it to PlayerPhase on the first nonzero direction,
 * and End moves it to Ended. The countdown, OnGameEnd and the forced outcomes all meet in End,
 * which accepts just the first of them.
 */
#include "game/views/RagdollLevel.hpp"

#include "framework/core/ServiceLocator.hpp"
#include "game/ui/InputJoystick.hpp"
#include "game/views/CameraController.hpp"
#include "game/views/CanBeGrabbedObject.hpp"
#include "game/views/LevelRules.hpp"
#include "game/views/Player.hpp"
#include "game/views/RagdollController.hpp"
#include "platform/physics/Rope.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/GameObject.hpp"

namespace Lurkwood::Views {

using Vantoril::GameCore::ServiceLocator;

RagdollLevel::~RagdollLevel() {
    // Destroyed without CleanUp, the countdown must not run on the persistent runner.
    if (playerTimer) playerTimer->Stop();
    // CleanUp clears this flag, so the rig is not unregistered a second time here.
    if (cameraRegistered) ServiceLocator::Unregister<CameraController>();
}

void RagdollLevel::Initialize() {
    state = GameState::Loading;
    props = GetComponentsInChildren<CanBeGrabbedObject>();
    LevelRules::InitializeProps(props, GetComponentsInChildren<Platform::Rope>());

    cameraController = GetComponentInChildren<CameraController>();
    if (cameraController) {
        cameraController->Initialize();
        ServiceLocator::Register<CameraController>(cameraController);
        // A rig already registered stays, and is not this level's to remove.
        cameraRegistered = ServiceLocator::TryGet<CameraController>() == cameraController;
    }

    player = GetComponentInChildren<Player>();
    if (player) {
        auto* joystick = GetComponentInChildren<UI::InputJoystick>(true);
        // The shared joystick is a fallback for a level that has none of its own.
        if (!joystick) joystick = ServiceLocator::TryGet<UI::InputJoystick>();
        Platform::Camera* view = cameraController ? cameraController->Cam() : nullptr;
        player->Initialize(joystick, view ? &view->transform() : nullptr);
    }
    if (cameraController) cameraController->SetTarget(player ? player->Hip() : nullptr);
    // The callback holds a bare `this`, so the timer must be stopped before the level goes away.
    // It is only created here; counting starts in Update.
    playerTimer = std::make_unique<Vantoril::GameCore::Timer>(levelData ? levelData->Time() : 0.0f,
                                                              [this] { OnTimeUp(); });
}

void RagdollLevel::Update() {
    if (state != GameState::Loading || !player || !player->Ragdoll()) return;
    // Play starts with the first move, as in every level.
    if (player->Ragdoll()->inputDirection == Platform::Vector3(0)) return;
    // Set before the event is raised, so that a listener ending the level at once passes the
    // PlayerPhase check in OnGameEnd.
    state = GameState::PlayerPhase;
    playerTimer->Count();
    startTime = Now();
    OnGameStartEvent.Raise();
}

void RagdollLevel::ForceTimeUp() {
    // Before the first move there is nothing to stop.
    if (state != GameState::PlayerPhase) return;
    playerTimer->Stop();
    OnTimeUp();
}

void RagdollLevel::OnTimeUp() {
    // Nobody comes for the player here: the end of the player phase is a win.
    OnGameEnd(true);
}

void RagdollLevel::OnGameEnd(bool win) {
    if (state != GameState::PlayerPhase) return;
    playerTimer->Stop();
    // Remaining is read after Stop and becomes the score's time left.
    End(win, playerTimer->Remaining);
}

void RagdollLevel::StopPlayer() {
    if (!player) return;
    // The player goes first: while enabled it writes the direction every frame and would overwrite
    // the zero set below.
    player->SetEnabled(false);
    if (RagdollController* ragdoll = player->Ragdoll()) {
        ragdoll->UpdateDirection({0, 0, 0});
        ragdoll->Release();
    }
}

// Unlike OnGameEnd this has no PlayerPhase check, so it also works before the first move, when no
// time has been counted; the time left is derived from `star` instead.
void RagdollLevel::ForceWin(int star) {
    if (playerTimer) playerTimer->Stop();
    End(true, LevelRules::ForcedRemainingTime(levelData, star));
}

void RagdollLevel::ForceLose() {
    if (playerTimer) playerTimer->Stop();
    End(false, 0);
}

void RagdollLevel::End(bool win, float remaining) {
    if (state == GameState::Ended) return;
    // Changed before anything else is called, so a nested call to End returns at once and the
    // result is recorded once.
    state = GameState::Ended;
    SetOutcome(win);
    StopPlayer();
    if (levelData) {
        levelData->OnLevelEnded(win, LevelTime(), remaining);
        if (win)
            levelData->OnLevelWin(remaining);
        else
            levelData->OnLevelLost();
    }
    // The level data is updated by now, so listeners to the end event see the new result. `win` is
    // captured by value and stays valid after End returns.
    LevelRules::AnnounceEnd(*this, cameraController, nullptr, false,
                            [this, win] { OnGameEndEvent.Raise(win); });
}

void RagdollLevel::CleanUp() {
    if (playerTimer) playerTimer->Stop();
    if (player) player->CleanUp();
    if (cameraRegistered) ServiceLocator::Unregister<CameraController>();
    cameraRegistered = false;
}

}  // namespace Lurkwood::Views
