#include "platform/physics/detail/AngularDrive.hpp"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cmath>

namespace Platform::PhysicsDetail {

namespace {
// The solver's iteration on a soft row multiplies its error by -compliance /
// (own inverse inertia) each pass: below 1/2 it settles quickly.
constexpr btScalar kCoupledAbove = 2;
}  // namespace

AngularDrive::AngularDrive(btRigidBody& a, btRigidBody& b, const btQuaternion& frameInA,
                           const btQuaternion& frameInB)
    : btTypedConstraint(MAX_CONSTRAINT_TYPE, a, b), frameA(frameInA), frameB(frameInB) {}

void AngularDrive::getInfo1(btConstraintInfo1* info) {
    const bool active = driveX.Active() || driveYZ.Active();
    info->m_numConstraintRows = active ? 3 : 0;
    info->nub = 0;
}

void AngularDrive::getInfo2(btConstraintInfo2* info) {
    const btScalar h = 1 / info->fps;
    const btQuaternion current = m_rbA.getOrientation() * frameA;
    const btQuaternion frameBWorld = m_rbB.getOrientation() * frameB;
    btQuaternion error = current * (frameBWorld * target).inverse();
    if (error.w() < 0) error = -error;
    // Rotation vector (axis * angle) of the error, in world space.
    const btVector3 v(error.x(), error.y(), error.z());
    const btScalar s = v.length();
    const btVector3 rotation = s > btScalar(1e-9) ? v * (2 * std::atan2(s, error.w()) / s) : v * 2;
    const btVector3 spin = m_rbA.getAngularVelocity() - m_rbB.getAngularVelocity();
    const btMatrix3x3 axes(frameBWorld);
    for (int row = 0; row < 3; ++row) {
        const DriveSettings& d = row == 0 ? driveX : driveYZ;
        const int i = row * info->rowskip;
        const btVector3 axis = axes.getColumn(row);
        for (int k = 0; k < 3; ++k) {
            info->m_J1angularAxis[i + k] = axis[k];
            if (info->m_J2angularAxis) info->m_J2angularAxis[i + k] = -axis[k];
        }
        // 1 / inertia about the axis, as the solver sees the two bodies.
        const btScalar inverseInertia =
            axis.dot(m_rbA.getInvInertiaTensorWorld() * axis * m_rbA.getAngularFactor()) +
            axis.dot(m_rbB.getInvInertiaTensorWorld() * axis * m_rbB.getAngularFactor());
        info->m_constraintError[i] = 0;
        info->cfm[i] = 0;
        if (!d.Active() || inverseInertia <= SIMD_EPSILON) {
            info->m_lowerLimit[i] = info->m_upperLimit[i] = 0;
            continue;
        }
        const btScalar offset = rotation.dot(axis);
        const btScalar rate = spin.dot(axis);
        const btScalar most = std::isinf(d.maxForce) ? SIMD_INFINITY : d.maxForce * h;
        // The impulse of one step: impulse = -h (k (x + h w') + c w'), where
        // w' is the rate after it; `soft` is the inverse of its compliance.
        const btScalar soft = h * (h * d.spring + d.damper);
        if (soft * inverseInertia > kCoupledAbove) {
            // Solved as  J w' + impulse / soft = -h k x / soft. The solver
            // scales its compliance by the row's own inverse inertia.
            info->m_constraintError[i] = -h * d.spring * offset / soft;
            info->cfm[i] = 1 / (soft * inverseInertia);
            info->m_lowerLimit[i] = -most;
            info->m_upperLimit[i] = most;
            continue;
        }
        btScalar impulse = -(h * d.spring * offset + soft * rate) / (1 + soft * inverseInertia);
        impulse = btClamped(impulse, -most, most);
        // A row whose impulse is pinned: the solver applies exactly this one.
        info->m_lowerLimit[i] = impulse;
        info->m_upperLimit[i] = impulse;
    }
}

}  // namespace Platform::PhysicsDetail
