#pragma once
// A simulated body. Its colliders are the colliders on its object and on the
// children that have no Rigidbody of their own; its centre of mass stays at
// the object's origin.
//
// Dynamic bodies are moved by the simulation and write their world pose to the
// Transform after each fixed step; moving the Transform by hand teleports the
// body. Kinematic bodies follow their Transform (or MovePosition and
// MoveRotation) and push dynamic bodies without being pushed back.
//
// Setters act at once while the body is in the physics world; before that
// they are kept and applied when it enters.
#include <cstdint>

#include "platform/math/Math.hpp"
#include "platform/scene/Component.hpp"

namespace Platform {

class FieldReader;

namespace PhysicsDetail {
struct BodyRecord;
class PhysicsWorld;
}  // namespace PhysicsDetail

enum class ForceMode : std::uint8_t {
    Force,           // continuous, in newtons: acts over the next fixed step
    Acceleration,    // continuous, mass ignored
    Impulse,         // an instant change of momentum
    VelocityChange,  // an instant change of velocity, mass ignored
};

// Bits of Rigidbody::Constraints(): axes (world space) the body may not move
// along or turn about.
struct RigidbodyConstraints {
    static constexpr std::uint32_t None = 0;
    static constexpr std::uint32_t FreezePositionX = 1u << 1;
    static constexpr std::uint32_t FreezePositionY = 1u << 2;
    static constexpr std::uint32_t FreezePositionZ = 1u << 3;
    static constexpr std::uint32_t FreezeRotationX = 1u << 4;
    static constexpr std::uint32_t FreezeRotationY = 1u << 5;
    static constexpr std::uint32_t FreezeRotationZ = 1u << 6;
    static constexpr std::uint32_t FreezePosition =
        FreezePositionX | FreezePositionY | FreezePositionZ;
    static constexpr std::uint32_t FreezeRotation =
        FreezeRotationX | FreezeRotationY | FreezeRotationZ;
    static constexpr std::uint32_t FreezeAll = FreezePosition | FreezeRotation;
};

class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    float Mass() const { return mass; }
    void SetMass(float value);
    // Linear and angular drag: each fixed step the velocity is divided by
    // (1 + step * drag), so large values stop a body almost at once.
    float Drag() const { return drag; }
    void SetDrag(float value);
    float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float value);
    bool IsKinematic() const { return kinematic; }
    // A body made dynamic again starts at rest, where it stands.
    void SetKinematic(bool value);
    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool value);
    std::uint32_t Constraints() const { return constraints; }
    void SetConstraints(std::uint32_t mask);

    // World space, units per second; angular velocity in radians per second.
    Vector3 Velocity() const;
    void SetVelocity(const Vector3& value);
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& value);
    // Velocity of the body's material at a world point.
    Vector3 PointVelocity(const Vector3& worldPoint) const;

    // The body's pose in the simulation (the Transform's until the body enters).
    Vector3 Position() const;
    Quaternion Rotation() const;

    // Forces are ignored while the body is kinematic or outside the world.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPosition,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    // Where the body is to be after the next fixed step. A kinematic body
    // moves there through the step, pushing what is in the way; a dynamic
    // body is placed there.
    void MovePosition(const Vector3& worldPosition);
    void MoveRotation(const Quaternion& worldRotation);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

    // mass, drag, angularDrag, isKinematic, useGravity, constraints (a mask
    // or a list of names such as "FreezeRotationX").
    void Read(FieldReader& fields);

private:
    friend class PhysicsDetail::PhysicsWorld;

    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool kinematic = false;
    bool useGravity = true;
    std::uint32_t constraints = RigidbodyConstraints::None;
    // Kept while outside the world.
    Vector3 velocity{0, 0, 0};
    Vector3 angularVelocity{0, 0, 0};

    PhysicsDetail::PhysicsWorld* world = nullptr;
    PhysicsDetail::BodyRecord* record = nullptr;
};

}  // namespace Platform
