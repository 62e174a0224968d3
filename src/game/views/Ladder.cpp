#include "game/views/Ladder.hpp"

#include "game/views/CanBeGrabbedObject.hpp"
#include "game/views/Enemy.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/time/Time.hpp"
#include "platform/tween/Tweens.hpp"

namespace Lurkwood::Views {

using Platform::Vector3;

void Ladder::Read(Platform::FieldReader& fields) {
    fields.Field("moveSpeed", moveSpeed);
    fields.Reference("navmesh", navmesh);
    fields.Reference("link", link);
}

void Ladder::Initialize() {
    rigid = GetComponent<Platform::Rigidbody>();
    agent = GetComponentInChildren<Platform::NavMeshAgent>(true);
    if (agent) {
        agent->speed = moveSpeed;
        agent->SetEnabled(false);
    }
    canBeGrabbed = GetComponent<CanBeGrabbedObject>();
    SetEnabled(false);
}

void Ladder::TimeUp() {
    SetEnabled(true);
}

void Ladder::UseSurface(Platform::NavMeshSurface* surface) {
    if (agent && surface) agent->SetSurface(surface);
}

void Ladder::TurnOffNavmesh() {
    if (navmesh) navmesh->SetActive(false);
    if (link) link->SetActive(false);
}

void Ladder::TurnOnNavmesh() {
    if (navmesh) navmesh->SetActive(true);
    if (link) link->SetActive(true);
}

bool Ladder::CalculatePath(const Vector3& target, Platform::NavMeshPath& path) {
    if (!agent) {
        path.Clear();
        return false;
    }
    agent->CalculatePath(target, path);
    return Enemy::Reaches(target, path);
}

Platform::Routine Ladder::MovePath(Platform::NavMeshPath path, Vector3 pos,
                                   Platform::Quaternion rotation, Enemy& enemy) {
    co_await NormalCarry(std::move(path), pos, rotation, enemy);
}

Platform::Routine Ladder::NormalCarry(Platform::NavMeshPath path, Vector3 pos,
                                      Platform::Quaternion rotation, Enemy& enemy) {
    TurnOffNavmesh();
    if (canBeGrabbed) canBeGrabbed->SetEnemyGrabbed();
    Platform::NavMeshAgent* enemyAgent = enemy.Agent();
    if (agent) {
        // The agent leads; the ladder follows it.
        agent->gameObject().SetParent(nullptr, true);
        agent->updatePosition = true;
        agent->updateRotation = true;
        agent->SetEnabled(true);
        agent->SetPath(path);
    }
    enemy.ToggleCollider(false);
    if (enemyAgent) {
        enemyAgent->SetEnabled(true);
        enemyAgent->stoppingDistance = kCarryStoppingDistance;
    }

    const double start = Platform::Time::GameTime();
    while (agent && agent->IsActiveAndEnabled() &&
           agent->RemainingDistance() > agent->stoppingDistance) {
        transform().SetPosition(agent->transform().Position());
        transform().SetRotation(agent->transform().Rotation());
        if (enemyAgent) enemyAgent->SetDestination(agent->transform().Position());
        if (Platform::Time::GameTime() - start > kCarryTimeoutSeconds) break;
        co_await Platform::NextFrame{};
    }

    if (agent) {
        agent->updatePosition = false;
        agent->updateRotation = false;
    }
    Platform::Tweens::Move(transform(), pos, kSetUpSeconds);
    auto turn = Platform::Tweens::Rotate(transform(), rotation, kSetUpSeconds);
    co_await turn->WaitForCompletion();

    if (canBeGrabbed) canBeGrabbed->SetKinematic();
    TurnOnNavmesh();
    if (enemyAgent) enemyAgent->SetEnabled(false);
    enemy.ToggleCollider(true);
    if (agent) {
        agent->SetEnabled(false);
        // Back under the ladder, at its foot, so it goes with the level.
        agent->transform().SetPosition(transform().Position());
        agent->transform().SetRotation(transform().Rotation());
        agent->gameObject().SetParent(&gameObject(), true);
    }
}

}  // namespace Lurkwood::Views
