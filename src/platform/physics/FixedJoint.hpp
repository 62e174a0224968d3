#pragma once
// Holds two bodies (or a body and the world) in the pose they had when the
// joint was made.
#include "platform/physics/Joint.hpp"

namespace Platform {

class FixedJoint final : public Joint {
protected:
    std::unique_ptr<PhysicsDetail::JointSolver> CreateSolver(
        const PhysicsDetail::JointFrames& frames) const override;
};

}  // namespace Platform
