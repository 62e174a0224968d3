#pragma once
// A level played with the ragdoll character (Player) instead of Player2: a
// walled ground with props to drag, steered with the level's joystick. It has
// no pursuers: the first move starts the countdown, and when it runs out or
// the player taps Done the character stops where it stands and the level is
// won, scored with the time left.
//
// Set-up: the props, then the camera rig, then the character, which gets the
// joystick of the level's own interface and the rig's main camera; the rig
// follows the character's hip.
#include <memory>
#include <vector>

#include "framework/core/Timer.hpp"
#include "game/views/PlayableLevel.hpp"

namespace Lurkwood::Views {

class CameraController;
class CanBeGrabbedObject;
class Player;

class RagdollLevel final : public PlayableLevel {
public:
    ~RagdollLevel() override;

    void Initialize() override;
    void CleanUp() override;

    Vantoril::GameCore::Timer* PlayerTimer() const override { return playerTimer.get(); }

    void ForceTimeUp() override;
    // Ends the player phase with this outcome.
    void OnGameEnd(bool win) override;
    void ForceWin(int star) override;
    void ForceLose() override;

    Player* GetPlayer() const { return player; }
    CameraController* GetCameraController() const { return cameraController; }
    const std::vector<CanBeGrabbedObject*>& CanBeGrabbedObjects() const { return props; }

    void Update() override;

private:
    void OnTimeUp();
    // Lets go of any prop and takes the joystick away; the figure keeps its balance.
    void StopPlayer();
    void End(bool win, float remaining);

    Player* player = nullptr;
    CameraController* cameraController = nullptr;
    std::vector<CanBeGrabbedObject*> props;
    std::unique_ptr<Vantoril::GameCore::Timer> playerTimer;
    bool cameraRegistered = false;
};

}  // namespace Lurkwood::Views
