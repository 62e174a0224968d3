#pragma once
// Keeps a figure of fifteen simulated parts upright and walking by steering
// the target rotations and drive strengths of the joints between them; it
// never poses a part directly. A stiff drive from the world on the hip holds
// the figure upright, pose drives hold the limbs, a two-leg stepping cycle
// swings the legs while it moves, the hip turns toward the movement, the head
// looks at the camera, and on request the arms reach forward so that the
// hands (HandContact) seize a prop. Off the ground the figure goes limp; back
// on it and nearly at rest, it stands up again by itself.
//
// The parts and their ConfigurableJoints are authored with the figure (the
// hip's joint holds it to the world with its linear axes free); the owner
// (Player) calls Initialize before the first physics step and writes
// inputDirection every frame.
//
// Authored fields: "COM" (the marker object), the fifteen parts by name
// ("hip" .. "foot_L", each an object with a Rigidbody and a
// ConfigurableJoint), the tuning values below by their names and
// "groundLayer" (layer names or a mask). "turnSpeed", "jumpForce",
// "reachSensitivity", "canBeKnockoutByImpact", "requiredForceToBeKO",
// "canPunch" and "punchForce" are kept for the figures authored with them;
// nothing reads them.
#include <array>
#include <cstdint>

#include "platform/math/Math.hpp"
#include "platform/physics/ConfigurableJoint.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"

namespace Platform {
class FieldReader;
class Transform;
}  // namespace Platform

namespace Lurkwood::Views {

class CanBeGrabbedObject;
class HandContact;

class RagdollController final : public Platform::Component {
public:
    static constexpr int kPartCount = 15;
    // The speed below which a figure on the ground may stand up.
    static constexpr float kGetUpSpeed = 1.0f;
    static constexpr float kMoveBlendRate = 10;
    static constexpr float kTurnBlendRate = 10;
    // How fast a leg out of its step eases back to its rest pose.
    static constexpr float kUpperLegReturnRate = 8;
    static constexpr float kLowerLegReturnRate = 17;
    static constexpr float kDriveOffSpring = 25;

    void Initialize(Platform::Transform* camera);
    void UpdateDirection(const Platform::Vector3& direction) { inputDirection = direction; }
    // Every frame the owner wants to reach; the arms stay out until Release.
    void Reach();
    // Lets go of the prop, if any, and puts the arms back.
    void Release();
    // By a HandContact: both hands take hold; nothing while holding.
    void Grab(CanBeGrabbedObject* prop);
    void ActivateRagdoll();
    void DeactivateRagdoll();

    bool Reaching() const { return reaching; }
    CanBeGrabbedObject* Grabbed() const { return grabbed.Get(); }
    Platform::Transform* Hip() const;

    void FixedUpdate() override;

    void Read(Platform::FieldReader& fields);

    // Sets both angular drives of `joint`.
    static void SetDrive(Platform::ConfigurableJoint* joint, const Platform::JointDrive& drive);

    Platform::GameObject* COM = nullptr;
    Platform::Rigidbody* hip = nullptr;
    Platform::Rigidbody* body = nullptr;
    Platform::Rigidbody* head = nullptr;
    Platform::Rigidbody* upperArm_R = nullptr;
    Platform::Rigidbody* arm_R = nullptr;
    Platform::Rigidbody* hand_R = nullptr;
    Platform::Rigidbody* upperLeg_R = nullptr;
    Platform::Rigidbody* leg_R = nullptr;
    Platform::Rigidbody* foot_R = nullptr;
    Platform::Rigidbody* upperArm_L = nullptr;
    Platform::Rigidbody* arm_L = nullptr;
    Platform::Rigidbody* hand_L = nullptr;
    Platform::Rigidbody* upperLeg_L = nullptr;
    Platform::Rigidbody* leg_L = nullptr;
    Platform::Rigidbody* foot_L = nullptr;

    float moveSpeed = 10.0f;
    float turnSpeed = 6.0f;
    float jumpForce = 18.0f;
    bool autoGetUpWhenPossible = true;
    bool useStepPrediction = true;
    float balanceHeight = 2.5f;
    float balanceStrength = 5000;
    float coreStrength = 1500;
    float limbStrength = 500;
    float stepDuration = 0.2f;
    float stepHeight = 1.7f;
    float feetMountForce = 25.0f;
    float reachSensitivity = 25.0f;
    float armReachStiffness = 2000;
    bool canBeKnockoutByImpact = true;
    float requiredForceToBeKO = 20.0f;
    bool canPunch = true;
    float punchForce = 15.0f;
    std::uint32_t groundLayer = 1;  // Default

    Platform::Vector3 inputDirection{0, 0, 0};
    Platform::Vector3 localInputVector{0, 0, 0};
    Platform::Vector3 localCOM{0, 0, 0};
    Platform::Vector3 localFoot_R{0, 0, 0};
    Platform::Vector3 localFoot_L{0, 0, 0};
    bool walkForward = false;
    bool walkBackward = false;
    bool isKeyDown = false;
    bool isRagdoll = false;
    bool balanced = false;
    bool resetPose = false;
    // Nothing sets these: the checks on them always pass.
    bool jumping = false;
    bool isJumping = false;
    bool inAir = false;
    bool step_R = false;
    bool step_L = false;
    bool alertLeg_R = false;
    bool alertLeg_L = false;

    Platform::JointDrive balanceOn;
    Platform::JointDrive poseOn;
    Platform::JointDrive coreStiffness;
    Platform::JointDrive coreStiffness2;
    Platform::JointDrive reachStiffness;
    Platform::JointDrive driveOff;

    Platform::ConfigurableJoint* hip_J = nullptr;
    Platform::ConfigurableJoint* body_J = nullptr;
    Platform::ConfigurableJoint* head_J = nullptr;
    Platform::ConfigurableJoint* upperArm_R_J = nullptr;
    Platform::ConfigurableJoint* arm_R_J = nullptr;
    Platform::ConfigurableJoint* hand_R_J = nullptr;
    Platform::ConfigurableJoint* upperLeg_R_J = nullptr;
    Platform::ConfigurableJoint* leg_R_J = nullptr;
    Platform::ConfigurableJoint* foot_R_J = nullptr;
    Platform::ConfigurableJoint* upperArm_L_J = nullptr;
    Platform::ConfigurableJoint* arm_L_J = nullptr;
    Platform::ConfigurableJoint* hand_L_J = nullptr;
    Platform::ConfigurableJoint* upperLeg_L_J = nullptr;
    Platform::ConfigurableJoint* leg_L_J = nullptr;
    Platform::ConfigurableJoint* foot_L_J = nullptr;

    Platform::Quaternion heat_rot_o = Platform::IdentityRotation();
    Platform::Quaternion body_rot_o = Platform::IdentityRotation();
    Platform::Quaternion upperArm_R_rot_o = Platform::IdentityRotation();
    Platform::Quaternion arm_R_rot_o = Platform::IdentityRotation();
    Platform::Quaternion upperArm_L_rot_o = Platform::IdentityRotation();
    Platform::Quaternion arm_L_rot_o = Platform::IdentityRotation();
    Platform::Quaternion upperLeg_R_rot_o = Platform::IdentityRotation();
    Platform::Quaternion leg_R_rot_o = Platform::IdentityRotation();
    Platform::Quaternion upperLeg_L_rot_o = Platform::IdentityRotation();
    Platform::Quaternion leg_L_rot_o = Platform::IdentityRotation();

    float stepTimer_R = 0;
    float stepTimer_L = 0;

    std::array<Platform::Rigidbody*, kPartCount> bodyRigids{};
    std::array<Platform::ConfigurableJoint*, kPartCount> bodyJoins{};
    Platform::Transform* cameraTransform = nullptr;

private:
    void GroundCheck();
    void Movement();
    void Rotation();
    void CenterOfMass();
    void StepPrediction();
    void ResetWalkCycle();
    void Walking();
    // One leg's step while it lasts: the swing, the other leg's counter-swing
    // and the hand-over when it ends.
    void Step(bool right);
    void ReturnLeg(bool right);
    void PushFeetDown(bool right, bool left);
    void LookAtCamera();
    void ResetPose();
    void SetLegDrives(const Platform::JointDrive& drive);
    HandContact* HandOf(Platform::Rigidbody* hand) const;

    bool reaching = false;
    Platform::Ref<CanBeGrabbedObject> grabbed;
};

}  // namespace Lurkwood::Views
