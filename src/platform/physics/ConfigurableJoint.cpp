/*
 * Builds a six-axis joint from two Bullet constraints: one holds the linear and angular limits,
 * the other drives the rotation toward a target. CreateSolver fixes the joint's basis and Euler
 * order when the solver is made; Update then copies the current limits, drives and target into the
 * constraints. When changed limits call for another Euler order, Update returns false without
 * applying anything, since the order cannot change within a solver. Read fills the joint from its
 * authored fields, with angles in degrees.
 */
#include "platform/physics/ConfigurableJoint.hpp"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <cmath>

#include "platform/physics/detail/AngularDrive.hpp"
#include "platform/physics/detail/BulletMath.hpp"
#include "platform/physics/detail/JointSolver.hpp"
#include "platform/templates/FieldReader.hpp"

namespace Platform {

namespace {

using PhysicsDetail::AngularDrive;
using PhysicsDetail::DriveSettings;
using PhysicsDetail::ToBullet;

// Radians per degree: a limit of 90 becomes about 1.5708.
constexpr float kDegrees = 3.14159265f / 180.0f;

// The joint's axes in its object's space: X along `axis`, Y toward `secondaryAxis`.
btMatrix3x3 JointBasis(const ConfigurableJoint& j) {
    Vector3 x = Normalized(j.axis);
    // A zero axis has no direction, so X stands in.
    if (x == Vector3(0)) x = Vector3(1, 0, 0);
    Vector3 z = glm::cross(x, Normalized(j.secondaryAxis));
    // The cross product vanishes when the secondary axis is zero or parallel to x. World Y then
    // replaces it, or Z when x is itself close to Y: for axis (0, 1, 0) this gives z = (1, 0, 0)
    // and y = (0, 0, 1).
    if (glm::length(z) < 1e-6f)
        z = glm::cross(x, std::fabs(x.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(0, 0, 1));
    z = glm::normalize(z);
    const Vector3 y = glm::cross(z, x);
    // btMatrix3x3 takes its values row by row, so the joint's axes form the columns and the matrix
    // turns joint space into object space.
    return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

// SIMD_INFINITY is a huge but finite float. A true infinity could become NaN in the solver's
// arithmetic, for instance when multiplied by zero.
DriveSettings ToSettings(const JointDrive& d) {
    return {d.positionSpring, d.positionDamper,
            std::isinf(d.maximumForce) ? SIMD_INFINITY : d.maximumForce};
}

// Writes one axis's limits in the unit of `low` and `high`. Locked ignores both and pins the axis
// at 0.
void Range(JointMotion motion, float low, float high, float& lo, float& hi) {
    switch (motion) {
        case JointMotion::Locked:
            lo = hi = 0;
            break;
        case JointMotion::Limited:
            lo = low;
            hi = high;
            break;
        case JointMotion::Free:
            lo = 1;  // an empty range leaves the axis free
            hi = -1;
            break;
    }
}

// Bullet measures the angular limits as Euler angles; the middle one of the
// three may not pass 90 degrees, so the tightest axis goes in the middle.
RotateOrder OrderFor(const ConfigurableJoint& j) {
    // Ranks the axes by total span in degrees, locked as 0 and free as wider than any real limit.
    // X from -20 to 70 spans 90, a Y limit of 40 spans 80 and a Z limit of 30 spans 60, so Z is
    // tightest and RO_XZY puts it in the middle. Ties prefer Y, then X.
    auto range = [](JointMotion m, float span) {
        return m == JointMotion::Locked ? 0.0f : m == JointMotion::Limited ? span : 1e9f;
    };
    const float x = range(j.angularXMotion, j.highAngularXLimit - j.lowAngularXLimit);
    const float y = range(j.angularYMotion, 2 * j.angularYLimit);
    const float z = range(j.angularZMotion, 2 * j.angularZLimit);
    if (y <= x && y <= z) return RO_XYZ;
    if (x <= z) return RO_YXZ;
    return RO_XZY;
}

class ConfigurableSolver final : public PhysicsDetail::JointSolver {
public:
    // Bullet's first body is the connected one, so linear motion is measured in
    // the connected frame (the world's axes when held to the world).
    ConfigurableSolver(const PhysicsDetail::JointFrames& f, const btMatrix3x3& basis,
                       RotateOrder order)
        : order(order),
          limits(*f.b, *f.a, btTransform(f.frameB.getBasis() * basis, f.frameB.getOrigin()),
                 btTransform(f.frameA.getBasis() * basis, f.frameA.getOrigin()), order),
          drive(*f.a, *f.b, btTransform(f.frameA.getBasis() * basis).getRotation(),
                btTransform(f.frameB.getBasis() * basis).getRotation()) {
        // The list holds addresses of this object's own members, so a solver must not be copied or
        // moved.
        constraints.push_back(&limits);
        constraints.push_back(&drive);
    }

    // `joint` must be a ConfigurableJoint, as the cast is unchecked. The axes are not read again:
    // a changed `axis` or `secondaryAxis` shows only in a new solver.
    bool Update(const Joint& joint) override {
        const auto& j = static_cast<const ConfigurableJoint&>(joint);
        if (OrderFor(j) != order) return false;
        btVector3 lo, hi;
        const float l = j.linearLimit;
        Range(j.xMotion, -l, l, lo[0], hi[0]);
        Range(j.yMotion, -l, l, lo[1], hi[1]);
        Range(j.zMotion, -l, l, lo[2], hi[2]);
        limits.setLinearLowerLimit(lo);
        limits.setLinearUpperLimit(hi);
        // Only X has separate low and high limits: -20 and 70 become about -0.349 and 1.222
        // radians. Y and Z are symmetric around 0. `lo` and `hi` are reused because the linear
        // setters have already copied them.
        Range(j.angularXMotion, j.lowAngularXLimit * kDegrees, j.highAngularXLimit * kDegrees,
              lo[0], hi[0]);
        Range(j.angularYMotion, -j.angularYLimit * kDegrees, j.angularYLimit * kDegrees, lo[1],
              hi[1]);
        Range(j.angularZMotion, -j.angularZLimit * kDegrees, j.angularZLimit * kDegrees, lo[2],
              hi[2]);
        limits.setAngularLowerLimit(lo);
        limits.setAngularUpperLimit(hi);

        drive.SetDrives(ToSettings(j.angularXDrive), ToSettings(j.angularYZDrive));
        // An all-zero quaternion cannot be normalised without dividing by zero, so a length near 0
        // means no rotation.
        const float length = glm::length(glm::vec4(j.targetRotation.x, j.targetRotation.y,
                                                   j.targetRotation.z, j.targetRotation.w));
        const Quaternion target =
            length > 1e-6f ? glm::normalize(j.targetRotation) : IdentityRotation();
        drive.SetTarget(ToBullet(glm::inverse(target)));
        return true;
    }

private:
    RotateOrder order;
    btGeneric6DofSpring2Constraint limits;
    AngularDrive drive;
};

// Works on a copy and returns it, so the caller's current setting comes back when Enum writes
// nothing.
JointMotion ReadMotion(FieldReader& fields, const char* key, JointMotion value) {
    fields.Enum(key, value,
                {{"Locked", JointMotion::Locked},
                 {"Limited", JointMotion::Limited},
                 {"Free", JointMotion::Free}});
    return value;
}

// An absent key leaves the drive alone, and an object that names only some settings changes only
// those.
void ReadDrive(FieldReader& fields, const char* key, JointDrive& drive) {
    const nlohmann::json* json = fields.Raw(key);
    if (!json) return;
    if (!json->is_object())
        fields.Fail(key, "expected {positionSpring, positionDamper, maximumForce}");
    for (const auto& [name, value] : json->items()) {
        float* target = name == "positionSpring"   ? &drive.positionSpring
                        : name == "positionDamper" ? &drive.positionDamper
                        : name == "maximumForce"   ? &drive.maximumForce
                                                   : nullptr;
        // Fail must not return here: `target` is null and the next statement dereferences it.
        if (!target) fields.Fail(key, "unknown drive setting \"" + name + "\"");
        // Convert reports success with an empty string.
        if (std::string problem = FieldValues::Convert(value, *target); !problem.empty())
            fields.Fail(key, name + ": " + problem);
    }
}

}  // namespace

// Basis and order are both taken from the joint's fields as they are now; Update later compares
// its order with this one.
std::unique_ptr<PhysicsDetail::JointSolver> ConfigurableJoint::CreateSolver(
    const PhysicsDetail::JointFrames& frames) const {
    return std::make_unique<ConfigurableSolver>(frames, JointBasis(*this), OrderFor(*this));
}

void ConfigurableJoint::Read(FieldReader& fields) {
    Joint::Read(fields);
    fields.Field("axis", axis);
    fields.Field("secondaryAxis", secondaryAxis);
    xMotion = ReadMotion(fields, "xMotion", xMotion);
    yMotion = ReadMotion(fields, "yMotion", yMotion);
    zMotion = ReadMotion(fields, "zMotion", zMotion);
    angularXMotion = ReadMotion(fields, "angularXMotion", angularXMotion);
    angularYMotion = ReadMotion(fields, "angularYMotion", angularYMotion);
    angularZMotion = ReadMotion(fields, "angularZMotion", angularZMotion);
    // The angular limits stay in degrees in the component, and Update converts them each time it
    // runs.
    fields.Field("linearLimit", linearLimit);
    fields.Field("lowAngularXLimit", lowAngularXLimit);
    fields.Field("highAngularXLimit", highAngularXLimit);
    fields.Field("angularYLimit", angularYLimit);
    fields.Field("angularZLimit", angularZLimit);
    ReadDrive(fields, "angularXDrive", angularXDrive);
    ReadDrive(fields, "angularYZDrive", angularYZDrive);
    fields.Field("targetRotation", targetRotation);
}

}  // namespace Platform
