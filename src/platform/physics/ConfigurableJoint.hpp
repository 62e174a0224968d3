#pragma once
// A joint with a choice of locked, limited or free motion per axis, and an
// angular drive: a spring and damper that turn the body toward a target
// rotation. Axes are the joint's own: `axis` is its X, `secondaryAxis` its Y,
// both in this object's space. Linear motion is measured along those axes as
// they stood when the joint was made, fixed in the connected frame (the
// world's axes when held to the world), so a body spinning on a free axis
// still slides along a fixed line.
//
// targetRotation is the rotation of the connected frame (the connected body,
// or the world) as seen from the joint: the drive turns the body until its
// rotation relative to that frame is (its rotation when the joint was made) *
// inverse(targetRotation), measured in the joint's axes. Identity holds the
// starting pose.
#include <cstdint>
#include <limits>

#include "platform/physics/Joint.hpp"

namespace Platform {

enum class JointMotion : std::uint8_t { Locked, Limited, Free };

struct JointDrive {
    float positionSpring = 0;  // torque per radian of error
    float positionDamper = 0;  // torque per radian per second
    float maximumForce = std::numeric_limits<float>::infinity();
};

class ConfigurableJoint final : public Joint {
public:
    // Joint fields, and: axis, secondaryAxis, xMotion.. angularZMotion
    // ("Locked", "Limited", "Free"), linearLimit, the angular limits,
    // angularXDrive and angularYZDrive ({positionSpring, positionDamper,
    // maximumForce}) and targetRotation (Euler degrees).
    void Read(FieldReader& fields);

    Vector3 axis{1, 0, 0};
    Vector3 secondaryAxis{0, 1, 0};
    JointMotion xMotion = JointMotion::Locked;
    JointMotion yMotion = JointMotion::Locked;
    JointMotion zMotion = JointMotion::Locked;
    JointMotion angularXMotion = JointMotion::Free;
    JointMotion angularYMotion = JointMotion::Free;
    JointMotion angularZMotion = JointMotion::Free;
    float linearLimit = 0;  // distance a Limited linear axis may move either way
    // Degrees. The tightest of the three angular axes is measured between the
    // other two and must stay within (-90, 90); the other two may turn freely.
    float lowAngularXLimit = 0;
    float highAngularXLimit = 0;
    float angularYLimit = 0;
    float angularZLimit = 0;

    JointDrive angularXDrive;
    JointDrive angularYZDrive;
    Quaternion targetRotation = IdentityRotation();

protected:
    std::unique_ptr<PhysicsDetail::JointSolver> CreateSolver(
        const PhysicsDetail::JointFrames& frames) const override;
};

}  // namespace Platform
