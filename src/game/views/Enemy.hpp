#pragma once
// A pursuer. It stands still through the player phase, facing the player,
// with its navigation agent off; in the pursuer phase the level's search
// (MainLevel::FindWays) gives it a turn: it plans a route to the player on the
// level's pursuer surface and walks it. Touching the player while its agent is
// on (from its turn on) ends the level as a loss.
//
// The pursuer's own collider is a trigger on a kinematic body: it keeps the
// pursuer out of the navigation input of every surface and reports the touch.
// Its solid block collider keeps the player and the props out of it while
// it stands idle.
//
// Authored fields: "moveSpeed" (the agent's walking speed), "travelLinkSpeed"
// (while crossing an off-mesh link), "arrestParticle" (an effect object, on
// from Initialize until the pursuer phase), "happyEmos" and "sadEmos" (effect
// objects: one is switched on at the end of a level), "blockCollider" (an
// extra collider, off from the pursuer phase on).
#include <vector>

#include "framework/core/IEntity.hpp"
#include "game/views/CharacterAnimation.hpp"
#include "platform/math/Math.hpp"
#include "platform/navigation/NavMeshPath.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "platform/time/Routine.hpp"

namespace Platform {
class Collider;
class FieldReader;
class GameObject;
class NavMeshAgent;
class NavMeshSurface;
class Transform;
}  // namespace Platform
namespace Vantoril::GameCore {
class SoundManager;
}
namespace Vantoril::SkinSystem {
class SkinSelector;
}

namespace Lurkwood::Views {

class CameraController;
class Player2;

class Enemy final : public Platform::Component, public Vantoril::GameCore::IEntity {
public:
    // A movement ends at the latest this long (game time) after it started.
    static constexpr float kMoveTimeoutSeconds = 8.0f;
    // The reachability test: a route's end may lie at most this far below the
    // target, and must come this close to it horizontally.
    static constexpr float kReachDrop = 0.5f;
    static constexpr float kReachHorizontal = 0.1f;
    static constexpr float kFaceSeconds = 0.3f;
    static constexpr float kWinTurnSeconds = 0.5f;
    static constexpr int kArrivedAvoidancePriority = 99;
    // While it watches, the skin aims at the player's upper body, not its feet.
    static constexpr Platform::Vector3 kWatchAimOffset{0, 1, 0};

    float moveSpeed = 3.5f;
    float travelLinkSpeed = 2.0f;
    Platform::GameObject* arrestParticle = nullptr;
    std::vector<Platform::GameObject*> happyEmos;
    std::vector<Platform::GameObject*> sadEmos;
    Platform::Collider* blockCollider = nullptr;

    void Read(Platform::FieldReader& fields);

    void Initialize() override;
    void CleanUp() override;
    // The level puts its pursuer surface on the agent (after Initialize).
    void UseSurface(Platform::NavMeshSurface* surface);
    void OnPhaseStart();

    // True when `path`, as planned toward `target`, reaches it: complete, its
    // last corner no more than kReachDrop below the target and within
    // kReachHorizontal of it horizontally.
    static bool Reaches(const Platform::Vector3& target, const Platform::NavMeshPath& path);
    // Plans from the pursuer to `target` into `path` (which keeps the route,
    // partial ones too) and tells whether it reaches the target.
    bool CalculatePath(const Platform::Vector3& target, Platform::NavMeshPath& path);
    // Walks `path` until within stoppingDistance of its end, the touch stops
    // it, or kMoveTimeoutSeconds have passed. A final approach (lastMove) that
    // did not touch the player ends stopped, facing `target`.
    Platform::Routine MovePath(Platform::NavMeshPath path, Platform::Vector3 target,
                               float stoppingDistance, bool lastMove);
    void ToggleCollider(bool on);

    void OnWin(Platform::Transform* target);
    void OnLost();

    Platform::NavMeshAgent* Agent() const { return agent; }
    // The ladder routines set "Push" while this pursuer carries a ladder.
    CharacterAnimation& Animation() { return animation; }
    bool PhaseStarted() const { return phaseStarted; }
    bool LastMove() const { return lastMove; }

    void Update() override;
    void OnTriggerEnter(Platform::Collider& other) override;
    // A player already inside the pursuer's reach when its agent comes on
    // counts as a touch too.
    void OnTriggerStay(Platform::Collider& other) override;

private:
    void Touch(Platform::Collider& other);
    void FacePlayer();
    // The skin looks at the player it watches; once the hunt is on, at the
    // viewer, so that its reactions at the end play toward the screen.
    void AimSkin();
    Platform::Transform* MainCamera();

    Vantoril::GameCore::SoundManager* soundManager = nullptr;
    Player2* player = nullptr;
    Platform::Ref<CameraController> cameraController;
    Platform::NavMeshAgent* agent = nullptr;
    Platform::Collider* col = nullptr;
    Vantoril::SkinSystem::SkinSelector* skinSelector = nullptr;
    CharacterAnimation animation;
    bool lastMove = false;
    bool phaseStarted = false;
};

}  // namespace Lurkwood::Views
