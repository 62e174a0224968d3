/*
 * Walks an agent along the corners of a planned path, spending each frame's time on one segment
 * after another. SetDestination plans on the surface and hands the result to SetPath, which sets
 * up the state that Update then advances; PassCorner, called at each corner Update reaches, begins
 * and ends off-mesh links. A destination requested during a link is kept until the link ends.
 * `position` is the point on the mesh, baseOffset below the object's pivot; with updatePosition it
 * is read from the transform before a move and written back after it.
 */
#include "platform/navigation/NavMeshAgent.hpp"

#include <algorithm>

#include "platform/navigation/NavMeshSurface.hpp"
#include "platform/navigation/OffMeshLink.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/time/Time.hpp"

namespace Platform {

namespace {
// An agent halts this far inside its stopping distance, so that
// RemainingDistance() <= stoppingDistance holds once it has stopped despite
// rounding.
constexpr float kStopMargin = 1e-4f;
}  // namespace

void NavMeshAgent::Read(FieldReader& fields) {
    fields.Field("agentTypeId", agentTypeId);
    fields.Reference("surface", authoredSurface);
    fields.Field("speed", speed);
    fields.Field("angularSpeed", angularSpeed);
    fields.Field("acceleration", acceleration);
    fields.Field("stoppingDistance", stoppingDistance);
    fields.Field("baseOffset", baseOffset);
    fields.Field("offMeshLinkSpeed", offMeshLinkSpeed);
    fields.Field("avoidancePriority", avoidancePriority);
    fields.Field("updatePosition", updatePosition);
    fields.Field("updateRotation", updateRotation);
    fields.Field("autoTraverseOffMeshLink", autoTraverseOffMeshLink);
}

NavMeshSurface* NavMeshAgent::Surface() const {
    // Once the explicit surface is destroyed the agent falls back to the default one, which is
    // looked up on each call.
    if (NavMeshSurface* s = surface.Get()) return s;
    return NavMeshSurface::Default(agentTypeId);
}

void NavMeshAgent::SetSurface(NavMeshSurface* value) {
    surface = Ref<NavMeshSurface>(value);
}

void NavMeshAgent::Awake() {
    // References are bound after Read; from here on a Ref notices the
    // surface's destruction.
    if (authoredSurface) surface = Ref<NavMeshSurface>(authoredSurface);
    authoredSurface = nullptr;
}

bool NavMeshAgent::CalculatePath(const Vector3& target, NavMeshPath& out) const {
    NavMeshSurface* s = Surface();
    if (!s) {
        out.Clear();
        return false;
    }
    return s->CalculatePath(CurrentPosition(), target, out);
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (linkState != LinkState::None) {
        // A later request replaces an earlier one. True means only that the request was taken:
        // planning happens after the landing and may still fail.
        hasPendingDestination = true;
        pendingDestination = target;
        return true;
    }
    // Planning into a local keeps the current route when the surface finds no path; one that
    // SetPath rejects drops it.
    NavMeshPath planned;
    if (!CalculatePath(target, planned) || !SetPath(planned)) return false;
    // SetPath has stored the last corner here; the requested point replaces it, and the two can
    // differ on a partial path.
    destination = target;
    return true;
}

bool NavMeshAgent::SetPath(const NavMeshPath& value) {
    if (value.status == NavMeshPathStatus::PathInvalid || value.corners.empty()) {
        ResetPath();
        return false;
    }
    SyncFromTransform();
    path = value;
    lengthFrom.assign(path.corners.size(), 0.0f);
    // Adds up from the end backwards: corners (0,0,0), (3,0,0), (3,0,4) give 7, 4, 0. The check
    // for empty corners above keeps size() - 1 from wrapping round.
    for (std::size_t i = path.corners.size() - 1; i-- > 0;)
        lengthFrom[i] = lengthFrom[i + 1] + Distance(path.corners[i], path.corners[i + 1]);
    // Starting at corner 0 lets PassCorner notice a link that begins there. currentSpeed is left
    // alone, so a moving agent keeps its pace on a new route.
    nextCorner = 0;
    linkState = LinkState::None;
    linkData = {};
    hasPendingDestination = false;
    hasPath = true;
    isStopped = false;
    destination = path.corners.back();
    return true;
}

void NavMeshAgent::ResetPath() {
    path.Clear();
    lengthFrom.clear();
    nextCorner = 0;
    linkState = LinkState::None;
    linkData = {};
    hasPath = false;
    hasPendingDestination = false;
    velocity = Vector3(0);
    currentSpeed = 0;
}

bool NavMeshAgent::Warp(const Vector3& target) {
    ResetPath();
    NavMeshHit hit;
    const NavMeshSurface* s = Surface();
    // The search reaches as far as the largest of the surface's query extents.
    const bool found = s && s->SamplePosition(target, glm::compMax(s->queryExtents), hit);
    position = found ? hit.position : target;
    destination = position;
    WriteTransform();
    return found;
}

void NavMeshAgent::CompleteOffMeshLink() {
    if (linkState == LinkState::None) return;
    position = path.corners[linkEndCorner];
    nextCorner = linkEndCorner + 1;
    linkState = LinkState::None;
    linkData = {};
    // With updatePosition the next Update reads the transform first, and would undo the landing if
    // it still held the old place.
    WriteTransform();
    ApplyPendingDestination();
}

float NavMeshAgent::RemainingDistance() const {
    if (!hasPath || nextCorner >= path.corners.size()) return 0;
    // On the route (0,0,0), (3,0,0), (3,0,4), an agent at (1,0,0) heading for the second corner
    // has 2 + 4 = 6 left.
    return Distance(CurrentPosition(), path.corners[nextCorner]) + lengthFrom[nextCorner];
}

NavMeshPathStatus NavMeshAgent::PathStatus() const {
    return hasPath ? path.status : NavMeshPathStatus::PathInvalid;
}

void NavMeshAgent::OnEnable() {
    position = transform().Position() - Vectors::Up * baseOffset;
    velocity = Vector3(0);
}

void NavMeshAgent::OnDisable() {
    ResetPath();
}

Vector3 NavMeshAgent::CurrentPosition() const {
    // A switched-off agent stands wherever its object is: it takes that
    // position again as it comes on, and plans from it meanwhile.
    return updatePosition || !IsActiveAndEnabled()
               ? transform().Position() - Vectors::Up * baseOffset
               : position;
}

void NavMeshAgent::SyncFromTransform() {
    position = CurrentPosition();
}

void NavMeshAgent::WriteTransform() {
    if (updatePosition) transform().SetPosition(position + Vectors::Up * baseOffset);
}

void NavMeshAgent::PassCorner() {
    const std::size_t corner = nextCorner++;
    if (linkState == LinkState::Crossing && corner == linkEndCorner) {
        linkState = LinkState::None;
        linkData = {};
        // This may replace or drop the route, so nothing of the old path may be read after it.
        ApplyPendingDestination();
        return;
    }
    const NavMeshPathLink* link = path.LinkStartingAt(corner);
    // A link needs a following corner to land on.
    if (!link || corner + 1 >= path.corners.size()) return;
    linkEndCorner = corner + 1;
    linkData.valid = true;
    linkData.activated = true;
    linkData.startPos = path.corners[corner];
    linkData.endPos = path.corners[linkEndCorner];
    linkData.offMeshLink = link->link;
    linkState = autoTraverseOffMeshLink ? LinkState::Crossing : LinkState::Waiting;
}

void NavMeshAgent::ApplyPendingDestination() {
    if (!hasPendingDestination) return;
    // Both callers set linkState to None first; otherwise SetDestination would only store the
    // request again.
    hasPendingDestination = false;
    WriteTransform();  // planning starts from the transform
    SetDestination(pendingDestination);
}

void NavMeshAgent::Update() {
    if (!hasPath) {
        velocity = Vector3(0);
        return;
    }
    SyncFromTransform();
    const float dt = Time::DeltaTime();
    if (isStopped || linkState == LinkState::Waiting || dt <= 0) {
        velocity = Vector3(0);
        // With an acceleration set, the agent starts from rest after a halt, and also after a
        // frame in which no time passed.
        currentSpeed = 0;
        return;
    }
    currentSpeed = acceleration > 0 ? std::min(speed, currentSpeed + acceleration * dt) : speed;

    const Vector3 before = position;
    Vector3 heading(0);
    float time = dt;
    // One frame can pass several corners. At speed 4 with dt 0.5 and a corner 0.5 away, that
    // segment takes 0.125 s and the remaining 0.375 s carry the agent 1.5 further.
    while (time > 0 && nextCorner < path.corners.size()) {
        const Vector3 target = path.corners[nextCorner];
        const bool crossing = linkState == LinkState::Crossing;
        const float segmentSpeed =
            crossing && offMeshLinkSpeed > 0 ? offMeshLinkSpeed : currentSpeed;
        if (segmentSpeed <= 0) break;
        const float toTarget = Distance(position, target);
        float limit = toTarget;
        bool stopsBefore = false;
        // The stopping distance is ignored on a link, so that the agent does not halt halfway
        // across.
        if (!crossing) {
            // How far the agent may still go before the rest of the route equals stoppingDistance.
            // With 1 to the corner, 2 beyond it and a stopping distance of 2.5, allowance is 0.5
            // and limit 0.5001, so it halts short of the corner.
            const float allowance = toTarget + lengthFrom[nextCorner] - stoppingDistance;
            if (allowance <= 0) break;
            if (allowance < toTarget) {
                limit = std::min(allowance + kStopMargin, toTarget);
                stopsBefore = limit < toTarget;
            }
        }
        // On a corner already reached, heading keeps its value. If no segment sets it, it stays
        // zero and Turn leaves the rotation as it is.
        if (toTarget > 0) heading = (target - position) / toTarget;
        const float reach = segmentSpeed * time;
        if (reach < limit) {
            position = MoveTowards(position, target, reach);
            break;
        }
        time -= limit / segmentSpeed;
        if (stopsBefore) {
            position = MoveTowards(position, target, limit);
            break;
        }
        position = target;
        PassCorner();
        if (linkState == LinkState::Waiting || !hasPath) break;
    }
    // The frame's net movement: less than the speed where the route bends, and zero once the last
    // corner is passed, though hasPath stays true.
    velocity = (position - before) / dt;
    if (updateRotation) Turn(heading, dt);
    WriteTransform();
}

void NavMeshAgent::Turn(const Vector3& heading, float dt) {
    // Only the horizontal part counts, so the agent stays upright on slopes and links.
    const Vector3 flat(heading.x, 0, heading.z);
    if (glm::length(flat) < 1e-5f || angularSpeed <= 0) return;
    const Quaternion current = transform().Rotation();
    const Quaternion wanted = LookRotation(flat);
    const float angle = Angle(current, wanted);
    const float step = angularSpeed * dt;
    // At 120 degrees per second and dt 0.1 the step is 12, so a turn of 48 is covered by 0.25. The
    // first case also keeps an angle of 0 out of the division.
    transform().SetRotation(angle <= step ? wanted : glm::slerp(current, wanted, step / angle));
}

}  // namespace Platform
