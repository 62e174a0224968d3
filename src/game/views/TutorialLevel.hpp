#pragma once
// What the five tutorial levels share. A tutorial has no countdown and no
// pursuers: its script shows one goal area at a time and the level is won
// when the last one is reached. It starts with the player's first move, like
// any level, and a won tutorial reports the level's whole time as left.
//
// Set-up always begins with the player and ends with the camera rig; what
// lies between is the script's own (SetUpScript). The player is not
// registered as a service: nothing in a tutorial looks for it there.
//
// Every subscription a script makes goes through Subscribe, which remembers
// the object it was made on, so that CleanUp takes each handler off the very
// event it was put on.
#include <functional>
#include <vector>

#include "game/views/PlayableLevel.hpp"
#include "platform/scene/Event.hpp"
#include "platform/scene/Object.hpp"

namespace Platform {
class Rope;
class Transform;
}  // namespace Platform

namespace Lurkwood::Views {

class CameraController;
class CanBeGrabbedObject;
class Player2;

class TutorialLevel : public PlayableLevel {
public:
    ~TutorialLevel() override;

    void Initialize() override;
    void CleanUp() override;

    // A tutorial has no countdown, so the HUD shows neither timer nor Done.
    Vantoril::GameCore::Timer* PlayerTimer() const override { return nullptr; }

    // Without a countdown there is nothing to end early.
    void ForceTimeUp() override {}
    void OnGameEnd(bool win) override;
    void ForceWin(int star) override;
    void ForceLose() override;

    Player2* GetPlayer() const { return player; }
    CameraController* GetCameraController() const { return cameraController; }

protected:
    // The script's set-up, between the player and the camera rig.
    virtual void SetUpScript() = 0;
    // Called on every win just before the record scores it.
    virtual void BeforeLevelWin() {}

    // Goal handlers act only in the player phase: an area reached before the
    // first move or after the end must not advance the script.
    bool Playing() const { return state == GameState::PlayerPhase; }

    template <class Source, class... Args>
    void Subscribe(Source& source, Platform::Event<Args...>& event,
                   Platform::Listener<Args...> listener) {
        event += listener;
        subscriptions.push_back(
            {Platform::Ref<Platform::Object>(&source), [&event, listener] { event -= listener; }});
    }

    Player2* player = nullptr;
    CameraController* cameraController = nullptr;

private:
    struct Subscription {
        Platform::Ref<Platform::Object> source;
        std::function<void()> undo;
    };

    void InitializeLevelObjects();
    void OnPlayerMove();
    void Unsubscribe();
    void Win(float playerRemainTime);
    // After two seconds of real time: the camera frames the result and the
    // interface hears of it.
    void AnnounceEnd(bool win);

    bool cameraRegistered = false;
    std::vector<Subscription> subscriptions;
};

}  // namespace Lurkwood::Views
