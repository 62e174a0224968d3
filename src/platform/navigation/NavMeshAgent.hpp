#pragma once
// Moves its object along routes over a navigation surface, one corner after
// the other at a steady speed, in Update: deterministic, no physics, no
// crowd avoidance (one agent moves at a time in this game).
//
// With updatePosition the transform is the agent's position: the agent reads
// it each frame (so moving the object moves the agent) and writes it back
// after moving. Without it the agent advances NextPosition() only and the
// owner places the object. Off-mesh links on the route are crossed along the
// link at offMeshLinkSpeed when autoTraverseOffMeshLink is set; otherwise the
// agent halts at the link's start with IsOnOffMeshLink() true until the owner
// has moved it across and calls CompleteOffMeshLink().
#include <cstddef>
#include <vector>

#include "platform/math/Math.hpp"
#include "platform/navigation/NavMeshPath.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"

namespace Platform {

class FieldReader;
class NavMeshSurface;
class OffMeshLink;

struct OffMeshLinkData {
    bool valid = false;
    bool activated = false;
    Vector3 startPos{0, 0, 0};
    Vector3 endPos{0, 0, 0};
    Ref<OffMeshLink> offMeshLink;  // the component behind the link, while it lives
};

class NavMeshAgent : public Component {
public:
    // Authored settings.
    int agentTypeId = 0;  // finds the surface when none is set explicitly
    float speed = 3.5f;
    float angularSpeed = 120;  // degrees per second
    float acceleration = 0;    // metres per second²; 0 reaches full speed at once
    float stoppingDistance = 0;
    float baseOffset = 0;        // the object's pivot above the agent's point on the mesh
    float offMeshLinkSpeed = 0;  // 0: use speed
    int avoidancePriority = 50;  // kept for the game; this agent does no avoidance
    bool updatePosition = true;
    bool updateRotation = true;
    bool autoTraverseOffMeshLink = true;
    bool isStopped = false;  // halts without dropping the path

    void Read(FieldReader& fields);

    // The surface set explicitly, else the first active surface of agentTypeId.
    NavMeshSurface* Surface() const;
    void SetSurface(NavMeshSurface* surface);

    // Plans from the agent's position on its surface and follows the result
    // (partial paths too). False when no path could be planned. A new route
    // resumes a stopped agent. Asked while crossing a link, the route is
    // planned once the agent has landed.
    bool SetDestination(const Vector3& target);
    bool SetPath(const NavMeshPath& path);
    // A route from the agent's position, without following it.
    bool CalculatePath(const Vector3& target, NavMeshPath& path) const;
    void ResetPath();
    void Stop() { isStopped = true; }
    void Resume() { isStopped = false; }
    // Places the agent at the mesh point nearest to `position` (or at
    // `position` when the mesh is not near) and drops its path.
    bool Warp(const Vector3& position);
    // Lands the agent at the end of the link it waits on or crosses.
    void CompleteOffMeshLink();

    const Vector3& Destination() const { return destination; }
    // Along the route from the agent to the path's end; 0 without a path.
    float RemainingDistance() const;
    const Vector3& Velocity() const { return velocity; }
    bool HasPath() const { return hasPath; }
    bool PathPending() const { return false; }  // routes are planned at once
    NavMeshPathStatus PathStatus() const;
    bool IsOnOffMeshLink() const { return linkState != LinkState::None; }
    const OffMeshLinkData& CurrentOffMeshLinkData() const { return linkData; }
    const Vector3& NextPosition() const { return position; }
    const NavMeshPath& Path() const { return path; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    enum class LinkState { None, Crossing, Waiting };

    Vector3 CurrentPosition() const;
    void SyncFromTransform();
    void WriteTransform();
    void PassCorner();
    void Turn(const Vector3& heading, float dt);
    void ApplyPendingDestination();

    Ref<NavMeshSurface> surface;
    NavMeshSurface* authoredSurface = nullptr;
    NavMeshPath path;
    std::vector<float> lengthFrom;  // lengthFrom[i]: path length from corner i to the end
    std::size_t nextCorner = 0;
    LinkState linkState = LinkState::None;
    std::size_t linkEndCorner = 0;
    OffMeshLinkData linkData;
    bool hasPath = false;
    bool hasPendingDestination = false;
    Vector3 pendingDestination{0, 0, 0};
    Vector3 position{0, 0, 0};
    Vector3 destination{0, 0, 0};
    Vector3 velocity{0, 0, 0};
    float currentSpeed = 0;
};

}  // namespace Platform
