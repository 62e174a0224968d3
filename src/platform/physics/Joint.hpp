#pragma once
// A link between the Rigidbody on this joint's object and a connected body
// (or the world). The link holds the two bodies as they stand when it is
// made: at the first fixed step after the joint is enabled and both bodies
// are in the world, and again whenever the connected body changes.
//
// A joint breaks when holding the bodies takes more than breakForce; a break
// force of 0 breaks it at the next fixed step. A broken joint stops acting at
// once, tells the IJointBreakHandler components of its object and is
// destroyed at the end of the frame.
#include <limits>
#include <memory>

#include "platform/math/Math.hpp"
#include "platform/scene/Component.hpp"

namespace Platform {

class FieldReader;
class Rigidbody;

namespace PhysicsDetail {
struct JointFrames;
struct JointRecord;
class JointSolver;
class PhysicsWorld;
}  // namespace PhysicsDetail

class Joint : public Component {
public:
    ~Joint() override;

    bool IsBroken() const { return broken; }

    void OnEnable() override;
    void OnDisable() override;

    // connectedBody, anchor, breakForce, enableCollision.
    void Read(FieldReader& fields);

    Rigidbody* connectedBody = nullptr;  // null: held to the world
    Vector3 anchor{0, 0, 0};             // in this object's space
    float breakForce = std::numeric_limits<float>::infinity();
    bool enableCollision = false;  // whether the two bodies still collide

protected:
    // The solver side of this joint, its frames coinciding in the current pose.
    virtual std::unique_ptr<PhysicsDetail::JointSolver> CreateSolver(
        const PhysicsDetail::JointFrames& frames) const = 0;

private:
    friend class PhysicsDetail::PhysicsWorld;
    PhysicsDetail::PhysicsWorld* world = nullptr;
    PhysicsDetail::JointRecord* record = nullptr;
    bool broken = false;
};

}  // namespace Platform
