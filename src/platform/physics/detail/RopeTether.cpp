/*
 * Gives Bullet's solver a distance limit that acts in one direction only. At each solver step
 * Bullet asks getInfo1 for the number of rows, and getInfo2 fills the row only if there is one.
 * Both start from pivots kept in each body's own frame and carry them into the world with the
 * current transforms.
 */
#include "platform/physics/detail/RopeTether.hpp"

#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace Platform::PhysicsDetail {

RopeTether::RopeTether(btRigidBody& a, btRigidBody& b, const btVector3& pivotInA,
                       const btVector3& pivotInB, btScalar length)
    : btTypedConstraint(MAX_CONSTRAINT_TYPE, a, b),
      pivotA(pivotInA),
      pivotB(pivotInB),
      length(length) {}

void RopeTether::getInfo1(btConstraintInfo1* info) {
    const btVector3 a = m_rbA.getWorldTransform() * pivotA;
    const btVector3 b = m_rbB.getWorldTransform() * pivotB;
    // Squares are compared to spare a root; at exactly `length` the rope still counts as slack.
    info->m_numConstraintRows = a.distance2(b) > length * length ? 1 : 0;
    info->nub = 0;
}

void RopeTether::getInfo2(btConstraintInfo2* info) {
    const btVector3 ra = m_rbA.getWorldTransform().getBasis() * pivotA;
    const btVector3 rb = m_rbB.getWorldTransform().getBasis() * pivotB;
    const btVector3 d =
        (m_rbB.getWorldTransform().getOrigin() + rb) - (m_rbA.getWorldTransform().getOrigin() + ra);
    const btScalar distance = d.length();
    // Ends that coincide give no direction to divide out.
    if (distance < SIMD_EPSILON) return;
    const btVector3 n = d / distance;
    // The row measures how fast the ends part along the rope.
    const btVector3 angularA = -ra.cross(n);
    const btVector3 angularB = rb.cross(n);
    for (int k = 0; k < 3; ++k) {
        info->m_J1linearAxis[k] = -n[k];
        info->m_J1angularAxis[k] = angularA[k];
        if (info->m_J2linearAxis) info->m_J2linearAxis[k] = n[k];
        if (info->m_J2angularAxis) info->m_J2angularAxis[k] = angularB[k];
    }
    // At distance 5.2, length 5, erp 0.2 and fps 60 this is -2.4: the ends should close at 2.4
    // units per second.
    info->m_constraintError[0] = -info->erp * info->fps * (distance - length);
    info->m_lowerLimit[0] = -SIMD_INFINITY;
    info->m_upperLimit[0] = 0;  // it only pulls
}

}  // namespace Platform::PhysicsDetail
