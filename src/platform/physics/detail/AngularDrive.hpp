#pragma once
// A spring and damper on the rotation between two joint frames, integrated
// implicitly (backward Euler) so that stiff springs stay stable at a fixed
// step. The error is the shortest rotation from the target to the current
// pose, split along the axes of the connected frame: X uses the first drive,
// Y and Z the second.
//
// A spring that is stiff for the two bodies' own inertia is a soft row of the
// solver, so the bodies hanging on them (a figure's limbs on its hip) lend
// their inertia and the spring holds with its full strength. A weak one gives
// a precomputed impulse instead: the solver's iteration only converges on a
// soft row whose compliance is small next to the bodies' own, and for weak
// springs the bodies' own inertia is what matters anyway.
#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

namespace Platform::PhysicsDetail {

struct DriveSettings {
    float spring = 0;
    float damper = 0;
    float maxForce = SIMD_INFINITY;

    bool Active() const { return spring > 0 || damper > 0; }
};

class AngularDrive final : public btTypedConstraint {
public:
    AngularDrive(btRigidBody& a, btRigidBody& b, const btQuaternion& frameInA,
                 const btQuaternion& frameInB);

    // The rotation frame A should have, relative to frame B.
    void SetTarget(const btQuaternion& relative) { target = relative; }
    void SetDrives(const DriveSettings& x, const DriveSettings& yz) {
        driveX = x;
        driveYZ = yz;
    }

    void getInfo1(btConstraintInfo1* info) override;
    void getInfo2(btConstraintInfo2* info) override;
    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0; }

private:
    btQuaternion frameA;
    btQuaternion frameB;
    btQuaternion target = btQuaternion::getIdentity();
    DriveSettings driveX;
    DriveSettings driveYZ;
};

}  // namespace Platform::PhysicsDetail
