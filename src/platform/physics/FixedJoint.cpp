/*
 * Makes the solver for a joint that allows no relative motion, by wrapping one Bullet fixed
 * constraint between the two bodies in their given frames.
 */
#include "platform/physics/FixedJoint.hpp"

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>

#include "platform/physics/detail/JointSolver.hpp"

namespace Platform {

namespace {

class FixedSolver final : public PhysicsDetail::JointSolver {
public:
    explicit FixedSolver(const PhysicsDetail::JointFrames& f)
        : constraint(*f.a, *f.b, f.frameA, f.frameB) {
        // The list holds a pointer into this very object, so the constraint must live and stay put
        // as long as the solver.
        constraints.push_back(&constraint);
    }
    bool Update(const Joint&) override { return true; }

private:
    btFixedConstraint constraint;
};

}  // namespace

std::unique_ptr<PhysicsDetail::JointSolver> FixedJoint::CreateSolver(
    const PhysicsDetail::JointFrames& frames) const {
    return std::make_unique<FixedSolver>(frames);
}

}  // namespace Platform
