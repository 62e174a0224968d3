/*
 * Lets a pursuer carry the ladder along a planned route, either led by the ladder's own agent or,
 * when roped, towed by setting its body's velocity. Both ways open with BeginCarry, which frees
 * the agent and sends the pursuer after it, and close with EndCarry, which undoes that and tests
 * the wall ahead. The result of that test, setUp, decides both how the ladder is drawn and whether
 * its way up may join the navigation input. Initialize must run first, since it finds the agent,
 * body and prop that the rest uses.
 */
#include "game/views/Ladder.hpp"

#include <cmath>
#include <cstdint>

#include "framework/debug/Vantlog.hpp"
#include "game/GameComponents.hpp"
#include "game/views/CanBeGrabbedObject.hpp"
#include "game/views/CanClimb.hpp"
#include "game/views/Enemy.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/RaycastHit.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/time/Time.hpp"
#include "platform/tween/Tweens.hpp"

namespace Lurkwood::Views {

using Platform::Vector3;
using Vantoril::DebugUtils::Vantlog;

void Ladder::Read(Platform::FieldReader& fields) {
    fields.Field("moveSpeed", moveSpeed);
    fields.Reference("navmesh", navmesh);
    fields.Reference("link", link);
    fields.Reference("visual", visual);
}

void Ladder::ShowSetUp(bool leaning) {
    if (!visual) return;
    Platform::Transform& t = visual->transform();
    if (!leaning) {
        t.SetLocalPosition({0, 0, 0});
        t.SetLocalRotation(Platform::IdentityRotation());
        t.SetLocalScale({1, 1, 1});
        return;
    }
    // The drawn ladder is as long as the body, centred on it: pitched up
    // about its foot and stretched, its middle moves up and ahead.
    const Platform::Quaternion pitch = Platform::Euler({kLeanPitch, 0, 0});
    // At a pitch of -72 degrees and a stretch of 1.5 this is about (0, 1.43, 0.46). The foot stays
    // at the body's middle and the top lands twice as far out, 2.85 up and 0.93 ahead, close to
    // the wall kRadius away.
    const Vector3 halfLength = pitch * Vector3(0, 0, kLeanStretch);
    t.SetLocalRotation(pitch);
    t.SetLocalScale({1, 1, kLeanStretch});
    t.SetLocalPosition(halfLength);
}

void Ladder::Initialize() {
    rigid = GetComponent<Platform::Rigidbody>();
    agent = GetComponentInChildren<Platform::NavMeshAgent>(true);
    if (agent) {
        agent->speed = moveSpeed;
        agent->SetEnabled(false);
    }
    canBeGrabbed = GetComponent<CanBeGrabbedObject>();
    setUp = false;
    ShowSetUp(false);
    TurnOffNavmesh();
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
    if (!setUp) return;
    if (navmesh) navmesh->SetActive(true);
    if (link) link->SetActive(true);
}

bool Ladder::CalculatePath(const Vector3& target, Platform::NavMeshPath& path) {
    if (!agent) {
        path.Clear();
        return false;
    }
    // Reaches judges the route from the path itself, so a partial route stays in `path` although
    // the answer is false.
    agent->CalculatePath(target, path);
    return Enemy::Reaches(target, path);
}

// The rope is checked once, at the start of the carry. `enemy` is held by reference across frames,
// so it must outlive the routine.
Platform::Routine Ladder::MovePath(Platform::NavMeshPath path, Vector3 pos,
                                   Platform::Quaternion rotation, Enemy& enemy) {
    if (canBeGrabbed && canBeGrabbed->HasRope())
        co_await RopeCarry(std::move(path), pos, rotation, enemy);
    else
        co_await NormalCarry(std::move(path), pos, rotation, enemy);
}

void Ladder::BeginCarry(Enemy& enemy) {
    TurnOffNavmesh();
    if (agent) {
        // Detached with its world pose kept: as a child, the agent would be moved again each time
        // the ladder copies its pose.
        agent->gameObject().SetParent(nullptr, true);
        // SlideInto turns these two off, so a further carry has to turn them on again.
        agent->updatePosition = true;
        agent->updateRotation = true;
        agent->SetEnabled(true);
    }
    enemy.ToggleCollider(false);
    if (Platform::NavMeshAgent* enemyAgent = enemy.Agent()) {
        enemyAgent->SetEnabled(true);
        enemyAgent->stoppingDistance = kCarryStoppingDistance;
    }
    enemy.Animation().SetPush(true);
}

Platform::Routine Ladder::SlideInto(Vector3 pos, Platform::Quaternion rotation) {
    if (agent) {
        agent->updatePosition = false;
        agent->updateRotation = false;
    }
    Platform::Tweens::Move(transform(), pos, kSetUpSeconds);
    // Both tweens last equally long, so waiting for the turn covers the move as well.
    auto turn = Platform::Tweens::Rotate(transform(), rotation, kSetUpSeconds);
    co_await turn->WaitForCompletion();
}

bool Ladder::StandsAgainstClimbableWall() const {
    Vector3 facing = transform().Forward();
    facing.y = 0;
    // A ladder pointing straight up or down has no horizontal facing, and normalising a near-zero
    // vector would give a useless direction.
    if (glm::length(facing) < 1e-4f) return false;
    facing = glm::normalize(facing);
    const Vector3 foot = transform().Position();
    const Vector3 origin(foot.x, CanClimb::kProbeHeight, foot.z);
    // Whatever stands in front of the ladder counts, but not the characters
    // and ladders that may pass there.
    const std::uint32_t blocking =
        Platform::Physics::DefaultRaycastLayers &
        ~((1u << kPlayerLayer) | (1u << kLadderLayer) | (1u << kLadderWayLayer));
    Platform::RaycastHit hit;
    // The ray reaches 0.9 + 0.2 = 1.1 units and reports the nearest hit, so a prop in front of the
    // wall makes the layer test fail.
    if (!Platform::Physics::Raycast(origin, facing, kRadius + kStandTolerance, blocking, hit))
        return false;
    // The cosine of 30 degrees is about 0.87: a wall turned 20 degrees away gives 0.94 and passes,
    // one turned 40 degrees gives 0.77 and fails.
    return hit.gameObject()->Layer() == kCanClimbLayer &&
           glm::dot(hit.normal, -facing) >= std::cos(glm::radians(kMostLeanDegrees));
}

void Ladder::EndCarry(Enemy& enemy) {
    if (canBeGrabbed) canBeGrabbed->SetKinematic();
    // Tested once the ladder has its final pose, and before the two calls below that depend on the
    // result.
    setUp = StandsAgainstClimbableWall();
    if (!setUp)
        Vantlog::LogFormat("{0} stands against no climbable wall: no way up", gameObject().Name());
    ShowSetUp(setUp);
    TurnOnNavmesh();
    if (Platform::NavMeshAgent* enemyAgent = enemy.Agent()) enemyAgent->SetEnabled(false);
    enemy.Animation().SetPush(false);
    enemy.ToggleCollider(true);
    if (agent) {
        agent->SetEnabled(false);
        // Back under the ladder, at its foot, so it goes with the level.
        agent->transform().SetPosition(transform().Position());
        agent->transform().SetRotation(transform().Rotation());
        agent->gameObject().SetParent(&gameObject(), true);
    }
}

Platform::Routine Ladder::NormalCarry(Platform::NavMeshPath path, Vector3 pos,
                                      Platform::Quaternion rotation, Enemy& enemy) {
    if (canBeGrabbed) canBeGrabbed->SetEnemyGrabbed();
    BeginCarry(enemy);
    if (agent) agent->SetPath(path);  // the agent leads; the ladder follows it
    Platform::NavMeshAgent* enemyAgent = enemy.Agent();

    const double start = Platform::Time::GameTime();
    // Arrival, a disabled agent and the timeout all leave the loop the same way, and the ladder
    // then slides to `pos` from wherever it is.
    while (agent && agent->IsActiveAndEnabled() &&
           agent->RemainingDistance() > agent->stoppingDistance) {
        transform().SetPosition(agent->transform().Position());
        transform().SetRotation(agent->transform().Rotation());
        if (enemyAgent) enemyAgent->SetDestination(agent->transform().Position());
        if (Platform::Time::GameTime() - start > kCarryTimeoutSeconds) break;
        co_await Platform::NextFrame{};
    }
    co_await SlideInto(pos, rotation);
    EndCarry(enemy);
}

Vector3 Ladder::TowVelocity(const Vector3& target) const {
    const Vector3 current = rigid->Velocity();
    Vector3 offset = target - rigid->transform().Position();
    offset.y = 0;
    const float dist = glm::length(offset);
    // A distance of zero gives no direction, so the wish is to stand still. Inside the slow radius
    // the speed shrinks in proportion: 0.02 from the target, 3.5 becomes 1.4.
    Vector3 desired = dist > 0 ? offset / dist * moveSpeed : Vector3{0, 0, 0};
    if (dist < kRopeSlowRadius) desired *= dist / kRopeSlowRadius;
    auto clamped = [](const Vector3& v, float most) {
        const float length = glm::length(v);
        return length > most ? v / length * most : v;
    };
    // From rest, the speed grows by at most 0.3 a frame, so reaching 3.5 takes twelve frames.
    const Vector3 steering = clamped(desired - current, kRopeMaxSteering);
    return clamped(current + steering, moveSpeed);
}

Platform::Routine Ladder::RopeCarry(Platform::NavMeshPath path, Vector3 pos,
                                    Platform::Quaternion rotation, Enemy& enemy) {
    if (canBeGrabbed) canBeGrabbed->SetEnemyGrabbedRope();
    BeginCarry(enemy);
    // The agent only follows the towed body, however fast it goes.
    if (agent) agent->speed = kRopeAgentSpeed;
    Platform::NavMeshAgent* enemyAgent = enemy.Agent();

    const std::vector<Vector3>& corners = path.corners;
    const double start = Platform::Time::GameTime();
    bool canReach = true;
    std::size_t corner = 0;
    auto horizontally = [](Vector3 a, const Vector3& b) {
        a.y = b.y;
        return glm::length(a - b);
    };
    // Starting with the body's own position makes the first pass count as an arrival, so a route
    // of several corners begins at its second one.
    Vector3 target = rigid ? rigid->transform().Position() : transform().Position();
    // With no body or an empty route the loop is skipped, canReach stays true and the ladder
    // slides straight to `pos`.
    while (rigid && !corners.empty()) {
        const Vector3 body = rigid->transform().Position();
        if (horizontally(body, target) < kRopeCornerRadius && corner + 1 < corners.size()) ++corner;
        target = corners[corner];
        // Tested against the corner just chosen, so the tow ends only at the last corner; earlier
        // ones merely advance the index.
        if (horizontally(body, target) < kRopeCornerRadius && corner + 1 == corners.size()) break;
        rigid->SetVelocity(TowVelocity(target));
        if (agent) agent->SetDestination(body);
        if (enemyAgent && agent) enemyAgent->SetDestination(agent->transform().Position());
        if (Platform::Time::GameTime() - start > kRopeCarryTimeoutSeconds) {
            canReach = false;
            break;
        }
        co_await Platform::NextFrame{};
    }
    if (canReach) {
        if (canBeGrabbed) canBeGrabbed->SetEnemyGrabbed();
        co_await SlideInto(pos, rotation);
    } else {
        Vantlog::LogFormat("{0} held back by its rope: it stays where it stopped",
                           gameObject().Name());
        if (agent) {
            agent->updatePosition = false;
            agent->updateRotation = false;
        }
    }
    // A ladder held back by its rope takes the same wall test, so its way up stays off unless it
    // happened to stop facing a climbable wall.
    EndCarry(enemy);
}

}  // namespace Lurkwood::Views
