/*
 * Drives a pursuer: it judges paths, walks them, animates the character and ends the level when it
 * touches the player. CalculatePath fills a path and says whether it gets to the target, and
 * MovePath follows one frame by frame while Update keeps animation, aim and footsteps in step with
 * the agent. Initialize must run first and leaves the agent off until MovePath enables it. The
 * lastMove flag links the walk, the animation and Touch, while phaseStarted switches the pursuer
 * from watching the player to aiming at the camera.
 */
#include "game/views/Enemy.hpp"

#include <cmath>

#include "framework/core/ServiceLocator.hpp"
#include "framework/core/SoundManager.hpp"
#include "framework/core/TransformExtensions.hpp"
#include "framework/skins/SkinSelector.hpp"
#include "game/views/CameraController.hpp"
#include "game/views/ILevel.hpp"
#include "game/views/Player2.hpp"
#include "game/views/ViewRandom.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/time/Time.hpp"

namespace Lurkwood::Views {

using Platform::Vector3;
using Vantoril::GameCore::ServiceLocator;

void Enemy::Read(Platform::FieldReader& fields) {
    fields.Field("moveSpeed", moveSpeed);
    fields.Field("travelLinkSpeed", travelLinkSpeed);
    fields.Reference("arrestParticle", arrestParticle);
    fields.Reference("happyEmos", happyEmos);
    fields.Reference("sadEmos", sadEmos);
    fields.Reference("blockCollider", blockCollider);
}

void Enemy::Initialize() {
    soundManager = ServiceLocator::TryGet<Vantoril::GameCore::SoundManager>();
    player = ServiceLocator::Get<Player2>();
    agent = GetComponentInChildren<Platform::NavMeshAgent>();
    if (agent) {
        agent->SetEnabled(false);
        agent->speed = moveSpeed;
    }
    skinSelector = GetComponentInChildren<Vantoril::SkinSystem::SkinSelector>(true);
    if (skinSelector) skinSelector->Initialize();
    // Bound after the selector is initialized but before the current skin is applied, so that a
    // change raised by ApplyCurrent already reaches the animation.
    animation.Bind(*this, skinSelector);
    if (skinSelector) skinSelector->ApplyCurrent();
    col = GetComponent<Platform::Collider>();
    if (arrestParticle) arrestParticle->SetActive(true);
    lastMove = false;
    phaseStarted = false;
}

void Enemy::CleanUp() {
    if (skinSelector) skinSelector->CleanUp();
    animation.Unbind();
    lastMove = false;
}

void Enemy::UseSurface(Platform::NavMeshSurface* surface) {
    if (agent && surface) agent->SetSurface(surface);
}

void Enemy::OnPhaseStart() {
    if (arrestParticle) arrestParticle->SetActive(false);
    if (blockCollider) blockCollider->SetEnabled(false);
    phaseStarted = true;
}

bool Enemy::Reaches(const Vector3& target, const Platform::NavMeshPath& path) {
    if (path.status != Platform::NavMeshPathStatus::PathComplete || path.corners.empty())
        return false;
    const Vector3& end = path.corners.back();
    // One-sided: a target too far above the path's end is out of reach, while one below it passes
    // and is judged by ground distance alone.
    if (target.y - end.y > kReachDrop) return false;
    return std::hypot(target.x - end.x, target.z - end.z) < kReachHorizontal;
}

bool Enemy::CalculatePath(const Vector3& target, Platform::NavMeshPath& path) {
    if (!agent) {
        path.Clear();
        return false;
    }
    // The path is filled whatever the verdict, so after false the caller may still hold corners
    // that lead part of the way.
    agent->CalculatePath(target, path);
    return Reaches(target, path);
}

// Path and target are taken by value because the routine lives on across frames, when references
// to the caller's variables could dangle.
Platform::Routine Enemy::MovePath(Platform::NavMeshPath path, Vector3 target,
                                  float stoppingDistance, bool finalApproach) {
    if (!agent) co_return;
    agent->SetEnabled(true);
    agent->stoppingDistance = stoppingDistance;
    agent->SetPath(path);
    // Set before the walk so that Touch can clear it: a pursuer stopped by the player then skips
    // the arrival steps below.
    lastMove = finalApproach;
    const double start = Platform::Time::GameTime();
    // A touch stops the agent: the walk is over then, whatever remains of it.
    while (agent->IsActiveAndEnabled() && !agent->isStopped &&
           agent->RemainingDistance() > agent->stoppingDistance) {
        // Chosen anew each frame, so normal speed returns as soon as the link is behind.
        agent->speed = agent->IsOnOffMeshLink() ? travelLinkSpeed : moveSpeed;
        // A timeout just leaves the loop; on a final approach the agent is still stopped and
        // turned to the target.
        if (Platform::Time::GameTime() - start > kMoveTimeoutSeconds) break;
        co_await Platform::NextFrame{};
    }
    if (lastMove) {
        agent->Stop();
        agent->avoidancePriority = kArrivedAvoidancePriority;
        Vector3 toTarget = target - transform().Position();
        toTarget.y = 0;
        // The squared length 1e-8 means 0.0001 units; any closer and there is no usable direction
        // to face.
        if (glm::dot(toTarget, toTarget) > 1e-8f)
            Vantoril::Utils::TransformExtensions::RotateToFaceXZ(transform(), target, kFaceSeconds);
    }
}

void Enemy::ToggleCollider(bool on) {
    if (col) col->SetEnabled(on);
}

void Enemy::OnWin(Platform::Transform* target) {
    if (target) {
        Vector3 toTarget = target->Position() - transform().Position();
        toTarget.y = 0;
        if (glm::dot(toTarget, toTarget) > 1e-8f)
            Vantoril::Utils::TransformExtensions::RotateToFaceXZ(transform(), target->Position(),
                                                                 kWinTurnSeconds);
    }
    animation.Dance();
    ViewRandom::PlayOneOf(happyEmos);
}

void Enemy::OnLost() {
    animation.Lose();
    ViewRandom::PlayOneOf(sadEmos);
}

void Enemy::FacePlayer() {
    // Unlike the eased turns above, this one is immediate, since Update repeats it each frame
    // until the phase starts.
    if (!player) return;
    Vector3 toPlayer = player->transform().Position() - transform().Position();
    toPlayer.y = 0;
    if (glm::dot(toPlayer, toPlayer) <= 1e-8f) return;
    transform().SetRotation(Platform::LookRotation(toPlayer));
}

Platform::Transform* Enemy::MainCamera() {
    // Looked up on demand and tried again while none is found, so the camera rig may be registered
    // after this pursuer is initialized.
    if (!cameraController) cameraController = ServiceLocator::TryGet<CameraController>();
    Platform::Camera* cam = cameraController ? cameraController->Cam() : nullptr;
    return cam ? &cam->transform() : nullptr;
}

void Enemy::AimSkin() {
    if (!skinSelector) return;
    if (!phaseStarted) {
        skinSelector->SetTarget(player ? &player->gameObject() : nullptr, kWatchAimOffset);
        return;
    }
    Platform::Transform* view = MainCamera();
    // Without a camera the target is cleared, so the skin does not go on aiming at the player.
    skinSelector->SetTarget(view ? &view->gameObject() : nullptr, {0, 0, 0});
}

void Enemy::Update() {
    if (!phaseStarted) FacePlayer();
    AimSkin();
    const bool walking =
        agent && agent->Enabled() && glm::dot(agent->Velocity(), agent->Velocity()) > 0;
    // On a final approach lastMove keeps the walk animation going even in frames where the agent's
    // velocity is zero.
    animation.SetMoving(lastMove || walking, Platform::Time::DeltaTime());
    if (soundManager && agent && agent->Enabled()) {
        const Vector3& v = agent->Velocity();
        // Goes by real velocity alone, so a pursuer that is held up makes no footsteps even while
        // its walk animation plays.
        if (glm::dot(v, v) > 0) soundManager->PlayFootStep();
    }
}

void Enemy::Touch(Platform::Collider& other) {
    // Contacts do not count until MovePath has enabled the agent, so a player standing close
    // before the chase does not lose.
    if (!agent || !agent->IsActiveAndEnabled()) return;
    if (!other.GetComponent<Player2>()) return;
    lastMove = false;
    agent->Stop();
    if (ILevel* level = ServiceLocator::TryGet<ILevel>()) level->OnGameEnd(false);
}

void Enemy::OnTriggerEnter(Platform::Collider& other) {
    Touch(other);
}

void Enemy::OnTriggerStay(Platform::Collider& other) {
    // A player already inside the trigger when the agent is enabled causes no new enter event; the
    // stay event catches that case.
    Touch(other);
}

}  // namespace Lurkwood::Views
