#pragma once
// The Bullet side of a joint, built by the joint component itself.
#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>
#include <LinearMath/btTransform.h>

#include <vector>

namespace Platform {
class Joint;
}

namespace Platform::PhysicsDetail {

struct JointFrames {
    btRigidBody* a = nullptr;  // the joint's own body
    btRigidBody* b = nullptr;  // the connected body, or Bullet's fixed body for the world
    // The joint's frame (origin at the anchor, axes of the joint's object) in
    // each body's space; in world space the two coincide when they are made.
    btTransform frameA = btTransform::getIdentity();
    btTransform frameB = btTransform::getIdentity();
};

class JointSolver {
public:
    virtual ~JointSolver() = default;
    // The constraints to add; the first carries the joint's break force.
    const std::vector<btTypedConstraint*>& Constraints() const { return constraints; }
    // Copies the settings that may change while the joint lives; runs before
    // every step. False when the change needs the joint made afresh.
    virtual bool Update(const Joint& joint) = 0;

protected:
    std::vector<btTypedConstraint*> constraints;  // owned by the derived solver
};

}  // namespace Platform::PhysicsDetail
