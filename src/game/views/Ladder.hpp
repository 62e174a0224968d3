#pragma once
// A ladder: a movable prop (its own CanBeGrabbedObject) that a pursuer fetches
// in the pursuer phase, carries to a LadderPlaceHolder by a wall and sets up
// there, so that the pursuers' surface, once rebuilt, leads up and over.
//
// The ladder owns the navigation input of its way up ("navmesh", a
// NavMeshPiece object, and "link", an OffMeshLink object): switched on, the
// next rebuild of the pursuers' surface contains them. It also owns a
// navigation agent (the first among its children) that plans and drives the
// carried ladder's route over the ladder surface: during a carry it leaves
// the ladder to lead it, and goes back under it once the ladder is set up.
//
// Authored fields: "moveSpeed" (the ladder agent's speed while carried),
// "navmesh", "link" (objects, both optional), "visual" (the drawn ladder,
// optional: lying along the body while it is a prop, leaning on the wall
// once it stands against a climbable wall, though the body itself stays
// level; a ladder a rope held back short of the wall lies where it stopped).
#include "platform/math/Math.hpp"
#include "platform/navigation/NavMeshPath.hpp"
#include "platform/scene/Component.hpp"
#include "platform/time/Routine.hpp"

namespace Platform {
class FieldReader;
class GameObject;
class NavMeshAgent;
class NavMeshSurface;
class Rigidbody;
}  // namespace Platform

namespace Lurkwood::Views {

class CanBeGrabbedObject;
class Enemy;

class Ladder final : public Platform::Component {
public:
    // The distance between a wall and a ladder set up against it.
    static constexpr float kRadius = 0.9f;
    // The pursuer walks this far behind the carried ladder.
    static constexpr float kCarryStoppingDistance = 1.2f;
    // The last stretch into the placeholder's exact pose.
    static constexpr float kSetUpSeconds = 0.3f;
    // A set-up ladder drawn leaning on the wall: its foot at the body's
    // middle, its top against the wall's face, reaching near its top.
    static constexpr float kLeanPitch = -72;
    static constexpr float kLeanStretch = 1.5f;
    // A carry whose agent never reports arrival ends after this long (game
    // time) and sets the ladder up from wherever it got.
    static constexpr float kCarryTimeoutSeconds = 8.0f;
    // A ladder towed on a rope that has not arrived after this long (game
    // time) stays fixed where the rope held it.
    static constexpr float kRopeCarryTimeoutSeconds = 5.0f;
    // The towed body passes a route corner this near to it (horizontally),
    // and slows down inside kRopeSlowRadius of its target.
    static constexpr float kRopeCornerRadius = 0.1f;
    static constexpr float kRopeSlowRadius = 0.05f;
    // The most the towed body's velocity changes in one frame.
    static constexpr float kRopeMaxSteering = 0.3f;
    // The ladder's agent only follows a towed ladder; it must never lag.
    static constexpr float kRopeAgentSpeed = 999.0f;
    // A ladder stands set up against a climbable wall when that wall is the
    // first thing ahead of its foot within kRadius and this much more, and
    // it faces the wall within kMostLeanDegrees.
    static constexpr float kStandTolerance = 0.2f;
    static constexpr float kMostLeanDegrees = 30.0f;

    float moveSpeed = 3.5f;
    Platform::GameObject* navmesh = nullptr;
    Platform::GameObject* link = nullptr;
    // Claimed by a pursuer; never cleared.
    bool Used = false;

    void Read(Platform::FieldReader& fields);

    // Takes the own body, prop and the first agent among the children (its
    // speed moveSpeed, then disabled); the ladder component itself goes off.
    void Initialize();
    // At the end of the player phase: the ladder component comes on.
    void TimeUp();
    // The carried ladder's agent plans on this surface (after Initialize).
    void UseSurface(Platform::NavMeshSurface* surface);

    // The way up counts only where a pursuer has set the ladder up against
    // a climbable wall: elsewhere (lying where it was left, or held back by
    // its rope short of its spot) its link would lead from the floor to the
    // floor 2.3 units on, through whatever wall stands there. Until then
    // TurnOnNavmesh leaves it off.
    void TurnOffNavmesh();
    void TurnOnNavmesh();
    bool SetUp() const { return setUp; }
    // Facing a climbable wall from where a set-up ladder stands (see
    // kStandTolerance), with nothing else in between.
    bool StandsAgainstClimbableWall() const;
    // Poses the visual lying (a prop) or leaning (set up).
    void ShowSetUp(bool leaning);

    // The pursuer's reachability test (Enemy::Reaches), made with the
    // ladder's own agent on the ladder surface.
    bool CalculatePath(const Platform::Vector3& target, Platform::NavMeshPath& path);
    // `enemy` carries the ladder along `path` (planned by CalculatePath) and
    // sets it up at `pos` facing `rotation`; when it ends the ladder stands
    // fixed with its way up on, the pursuer's agent is off and its collider on.
    // A ladder tied by a rope is towed by steering its body, so the rope can
    // hold it back; held back too long, it is fixed where it stopped.
    Platform::Routine MovePath(Platform::NavMeshPath path, Platform::Vector3 pos,
                               Platform::Quaternion rotation, Enemy& enemy);

    Platform::NavMeshAgent* Agent() const { return agent; }
    CanBeGrabbedObject* Prop() const { return canBeGrabbed; }

private:
    Platform::Routine NormalCarry(Platform::NavMeshPath path, Platform::Vector3 pos,
                                  Platform::Quaternion rotation, Enemy& enemy);
    Platform::Routine RopeCarry(Platform::NavMeshPath path, Platform::Vector3 pos,
                                Platform::Quaternion rotation, Enemy& enemy);
    // Shared by both carries: the ladder's agent leaves it, the pursuer
    // follows on its own agent with its collider off.
    void BeginCarry(Enemy& enemy);
    // The last stretch into the placeholder's pose.
    Platform::Routine SlideInto(Platform::Vector3 pos, Platform::Quaternion rotation);
    // Both carries end alike: fixed, way up on, the pursuer back to itself.
    void EndCarry(Enemy& enemy);
    // The towed body's velocity for this frame, steering towards `target`.
    Platform::Vector3 TowVelocity(const Platform::Vector3& target) const;

    Platform::NavMeshAgent* agent = nullptr;
    Platform::Rigidbody* rigid = nullptr;
    Platform::GameObject* visual = nullptr;
    bool setUp = false;
    CanBeGrabbedObject* canBeGrabbed = nullptr;
};

}  // namespace Lurkwood::Views
