#pragma once
// The part of a rope that pulls: a one-sided limit on the distance between
// two anchor points. Slack, it does nothing; taut, it keeps the bodies from
// moving further apart, so a rope drags what it ties instead of stretching
// like a rubber band. The simulated chain drapes inside this length.
#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

namespace Platform::PhysicsDetail {

class RopeTether final : public btTypedConstraint {
public:
    RopeTether(btRigidBody& a, btRigidBody& b, const btVector3& pivotInA, const btVector3& pivotInB,
               btScalar length);

    void getInfo1(btConstraintInfo1* info) override;
    void getInfo2(btConstraintInfo2* info) override;
    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0; }

private:
    btVector3 pivotA;
    btVector3 pivotB;
    btScalar length;
};

}  // namespace Platform::PhysicsDetail
