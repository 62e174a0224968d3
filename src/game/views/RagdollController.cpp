/*
 * Animates a jointed figure through physics: each fixed step sets a hip velocity, joint target
 * rotations and drive strengths, and the simulation pulls the parts along. GroundCheck decides
 * first whether the figure is balanced or limp; Movement and Rotation then apply inputDirection,
 * the walk cycle moves the legs, and the head and pose targets come last. Initialize must run
 * after the fields are read and before the first step, because it collects the joints and their
 * rest targets. Reach, Grab and Release come from outside this cycle and share the arm drives with
 * it through the reaching flag.
 */
#include "game/views/RagdollController.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "game/views/CanBeGrabbedObject.hpp"
#include "game/views/HandContact.hpp"
#include "game/views/Player.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Layers.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/time/Time.hpp"

namespace Lurkwood::Views {

using Platform::ConfigurableJoint;
using Platform::JointDrive;
using Platform::Quaternion;
using Platform::Rigidbody;
using Platform::Vector3;

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The arms' reach pose, as the figure's shoulder joints are authored: the
// quaternions are given unnormalised, the joint normalises them.
const Quaternion kReachLeft(1, -0.58f, -0.88f, -0.8f);
const Quaternion kReachRight(1, 0.58f, -0.88f, 0.8f);

// Turns a rate per second into the fraction to blend in one fixed step: at 0.02 s a rate of 10
// gives 0.2, while a rate of 60 would give 1.2 and is cut to 1 so the blend cannot overshoot.
float Blend(float rate) {
    return std::clamp(Platform::Time::FixedDeltaTime() * rate, 0.0f, 1.0f);
}

// Normalised linear interpolation along the shorter way.
Quaternion Nlerp(Quaternion from, const Quaternion& to, float t) {
    if (glm::dot(from, to) < 0) from = -from;
    const Quaternion q = glm::lerp(from, to, std::clamp(t, 0.0f, 1.0f));
    const float length = glm::length(q);
    // A length near zero cannot be normalised, so the target itself is returned.
    return length > 1e-9f ? q / length : to;
}

// Shifts the raw x component without normalising the quaternion. Step uses it to bend a leg
// further in each call, and ReturnLeg blends the bend away again.
void AddToX(ConfigurableJoint* joint, float amount) {
    if (joint) joint->targetRotation.x += amount;
}

void BlendTarget(ConfigurableJoint* joint, const Quaternion& rest, float t) {
    if (joint) joint->targetRotation = Nlerp(joint->targetRotation, rest, t);
}

// Identity stands in for a missing joint, so a figure without some parts can still be initialised.
Quaternion TargetOf(const ConfigurableJoint* joint) {
    return joint ? joint->targetRotation : Platform::IdentityRotation();
}

ConfigurableJoint* JointOf(const Rigidbody* part) {
    return part ? part->GetComponent<ConfigurableJoint>() : nullptr;
}

// Layer names (["Default"]) or the bits as a number.
std::uint32_t ReadLayerMask(Platform::FieldReader& fields, const char* key,
                            const nlohmann::json& value) {
    // The number is taken as the bits themselves: 5 selects layers 0 and 2.
    if (value.is_number_integer()) return static_cast<std::uint32_t>(value.get<std::int64_t>());
    if (!value.is_array())
        fields.Fail(key, "expected an array of layer names or a number, got " +
                             Platform::FieldValues::Describe(value));
    std::uint32_t mask = 0;
    for (const nlohmann::json& name : value) {
        const int layer =
            name.is_string() ? Platform::Layers::NameToLayer(name.get<std::string>()) : -1;
        // An entry that is not a string gets the same -1 as an unknown name, so both are reported
        // here.
        if (layer < 0)
            fields.Fail(key, "no layer is named " + Platform::FieldValues::Describe(name));
        // Layer 3 adds the value 8; naming a layer twice changes nothing.
        mask |= 1u << layer;
    }
    return mask;
}

}  // namespace

// Gives both angular drives of a joint the same settings. A missing joint is skipped, so callers
// need not check for incomplete figures.
void RagdollController::SetDrive(ConfigurableJoint* joint, const JointDrive& drive) {
    if (!joint) return;
    joint->angularXDrive = drive;
    joint->angularYZDrive = drive;
}

Platform::Transform* RagdollController::Hip() const {
    return hip ? &hip->transform() : nullptr;
}

void RagdollController::Initialize(Platform::Transform* camera) {
    // The order is fixed: the assignments below pick joints by position, so slot 3 must stay
    // upperArm_R and slot 14 foot_L.
    bodyRigids = {hip,    body,       head,  upperArm_R, arm_R,      hand_R, upperLeg_R, leg_R,
                  foot_R, upperArm_L, arm_L, hand_L,     upperLeg_L, leg_L,  foot_L};
    for (int i = 0; i < kPartCount; ++i) bodyJoins[i] = JointOf(bodyRigids[i]);
    hip_J = bodyJoins[0];
    body_J = bodyJoins[1];
    head_J = bodyJoins[2];
    upperArm_R_J = bodyJoins[3];
    arm_R_J = bodyJoins[4];
    hand_R_J = bodyJoins[5];
    upperLeg_R_J = bodyJoins[6];
    leg_R_J = bodyJoins[7];
    foot_R_J = bodyJoins[8];
    upperArm_L_J = bodyJoins[9];
    arm_L_J = bodyJoins[10];
    hand_L_J = bodyJoins[11];
    upperLeg_L_J = bodyJoins[12];
    leg_L_J = bodyJoins[13];
    foot_L_J = bodyJoins[14];

    // The rest pose is whatever the joints aim at now. Calling this in the middle of a stride
    // would make the bent legs the pose that ReturnLeg goes back to.
    body_rot_o = TargetOf(body_J);
    heat_rot_o = TargetOf(head_J);
    upperArm_R_rot_o = TargetOf(upperArm_R_J);
    arm_R_rot_o = TargetOf(arm_R_J);
    upperArm_L_rot_o = TargetOf(upperArm_L_J);
    arm_L_rot_o = TargetOf(arm_L_J);
    upperLeg_R_rot_o = TargetOf(upperLeg_R_J);
    leg_R_rot_o = TargetOf(leg_R_J);
    upperLeg_L_rot_o = TargetOf(upperLeg_L_J);
    leg_L_rot_o = TargetOf(leg_L_J);

    // The strengths are copied here, so a strength changed later has no effect on the drives until
    // Initialize runs again.
    balanceOn = {balanceStrength, 0, kInfinity};
    poseOn = {limbStrength, 0, kInfinity};
    coreStiffness = {coreStrength, 0, kInfinity};
    coreStiffness2 = {coreStrength, 0, kInfinity};
    reachStiffness = {armReachStiffness, 0, kInfinity};
    driveOff = {kDriveOffSpring, 0, kInfinity};

    cameraTransform = camera;
    for (HandContact* hand : GetComponentsInChildren<HandContact>(true)) hand->Initialize();
}

void RagdollController::FixedUpdate() {
    // The steps below use hip and hip_J without checking them; the other parts are optional and
    // are tested where they are used.
    if (!hip || !hip_J) return;
    GroundCheck();
    Movement();
    Rotation();
    if (useStepPrediction) {
        // A limp figure skips the prediction and keeps the walking flags that Movement set from
        // the input.
        if (balanced) {
            CenterOfMass();
            StepPrediction();
        }
    } else {
        ResetWalkCycle();
    }
    Walking();
    LookAtCamera();
    ResetPose();
}

void RagdollController::GroundCheck() {
    Platform::RaycastHit hit;
    const Platform::Transform& t = hip->transform();
    // The ray follows the figure's own down axis, not the world's, so a figure tipped on its side
    // can miss the ground right beside it and stays limp.
    if (Platform::Physics::Raycast(t.Position(), -t.Up(), balanceHeight, groundLayer, hit)) {
        // Getting up waits until the hip has slowed below kGetUpSpeed, so a figure still tumbling
        // over the ground does not stiffen.
        if (!inAir && !isJumping && !balanced && glm::length(hip->Velocity()) < kGetUpSpeed &&
            autoGetUpWhenPossible)
            balanced = true;
    } else {
        balanced = false;
    }
    // The drives are switched only when the state changes, not in every step.
    if (balanced && isRagdoll)
        DeactivateRagdoll();
    else if (!balanced && !isRagdoll)
        ActivateRagdoll();
}

void RagdollController::DeactivateRagdoll() {
    isRagdoll = false;
    balanced = true;
    SetDrive(hip_J, balanceOn);
    SetDrive(head_J, poseOn);
    // Reaching arms keep their reach stiffness through a change of balance, here and in
    // ActivateRagdoll; Release later gives them the drive that fits the state.
    if (!reaching) {
        SetDrive(upperArm_R_J, poseOn);
        SetDrive(arm_R_J, poseOn);
        SetDrive(upperArm_L_J, poseOn);
        SetDrive(arm_L_J, poseOn);
    }
    SetLegDrives(poseOn);
    // ResetPose acts on this at the end of the same fixed step when GroundCheck made the call.
    resetPose = true;
}

void RagdollController::ActivateRagdoll() {
    isRagdoll = true;
    balanced = false;
    SetDrive(hip_J, driveOff);
    SetDrive(head_J, driveOff);
    if (!reaching) {
        SetDrive(upperArm_R_J, driveOff);
        SetDrive(arm_R_J, driveOff);
        SetDrive(upperArm_L_J, driveOff);
        SetDrive(arm_L_J, driveOff);
    }
    SetLegDrives(driveOff);
}

void RagdollController::SetLegDrives(const JointDrive& drive) {
    SetDrive(upperLeg_R_J, drive);
    SetDrive(leg_R_J, drive);
    SetDrive(upperLeg_L_J, drive);
    SetDrive(leg_L_J, drive);
    SetDrive(foot_R_J, drive);
    SetDrive(foot_L_J, drive);
}

void RagdollController::Movement() {
    if (inputDirection != Vector3(0)) {
        const Vector3 v = hip->Velocity();
        // The goal keeps the current vertical speed, so only the horizontal part is blended. With
        // a goal of 5 and a blend of 0.2, a figure at rest reaches 1 after one step and 1.8 after
        // two.
        const Vector3 goal = inputDirection * moveSpeed + Vector3(0, v.y, 0);
        hip->SetVelocity(v + (goal - v) * Blend(kMoveBlendRate));
    }
    // Forward and backward are judged in the hip's space, by where the figure faces. A held prop
    // makes Rotation face it against the input, so z turns negative and the legs walk backwards.
    localInputVector = hip->transform().InverseTransformDirection(inputDirection);
    const float z = localInputVector.z;
    if (z > 0) {
        // Already walking this way: the flags and leg drives are set only when the direction
        // changes.
        if (walkForward) return;
        walkForward = true;
        walkBackward = false;
        isKeyDown = true;
        // Input stiffens the legs of a limp figure so they can kick, though the hip stays slack;
        // the branch for no input loosens them again.
        if (isRagdoll) SetLegDrives(poseOn);
    } else if (z < 0) {
        if (walkBackward) return;
        walkForward = false;
        walkBackward = true;
        isKeyDown = true;
        if (isRagdoll) SetLegDrives(poseOn);
    } else if (walkForward || walkBackward) {
        walkForward = walkBackward = false;
        isKeyDown = false;
        if (isRagdoll) SetLegDrives(driveOff);
    }
}

void RagdollController::Rotation() {
    // Without input the last target stays, so the figure keeps its facing, and LookRotation is
    // never handed a zero direction.
    if (inputDirection == Vector3(0)) return;
    // Holding a prop, the figure faces it and walks backwards.
    const Vector3 d = grabbed ? -inputDirection : inputDirection;
    hip_J->targetRotation = Nlerp(hip_J->targetRotation, glm::inverse(Platform::LookRotation(d)),
                                  Blend(kTurnBlendRate));
}

// Places the COM object at the mean of the part positions weighted by mass: 1 kg at x 0 and 3 kg
// at x 4 give x 3.
void RagdollController::CenterOfMass() {
    Vector3 weighted(0);
    float mass = 0;
    for (Rigidbody* part : bodyRigids) {
        if (!part) continue;
        weighted += part->Mass() * part->transform().Position();
        mass += part->Mass();
    }
    if (COM && mass > 0) COM->transform().SetPosition(weighted / mass);
}

void RagdollController::StepPrediction() {
    if (!walkForward && !walkBackward) ResetWalkCycle();
    const Platform::Transform& t = hip->transform();
    if (COM) localCOM = t.InverseTransformPoint(COM->transform().Position());
    if (foot_R) localFoot_R = t.InverseTransformPoint(foot_R->transform().Position());
    if (foot_L) localFoot_L = t.InverseTransformPoint(foot_L->transform().Position());
    // A figure leaning past its feet steps by itself.
    if (localCOM.z < localFoot_R.z && localCOM.z < localFoot_L.z)
        walkBackward = true;
    else if (!isKeyDown)
        walkBackward = false;
    // With the centre at z 0.3 and the feet at 0.1 and 0.2 the figure leans forward and walks. At
    // 0.15 the centre lies between the feet, and the flag is cleared unless isKeyDown says that
    // input set it.
    if (localCOM.z > localFoot_R.z && localCOM.z > localFoot_L.z)
        walkForward = true;
    else if (!isKeyDown)
        walkForward = false;
}

void RagdollController::ResetWalkCycle() {
    // Does nothing while a walking flag is set, so callers can call it without disturbing a
    // running cycle.
    if (walkForward || walkBackward) return;
    stepTimer_R = stepTimer_L = 0;
    step_R = step_L = false;
    alertLeg_R = alertLeg_L = false;
}

void RagdollController::Walking() {
    if (inAir) return;
    const Platform::Transform& t = hip->transform();
    // Measured again because StepPrediction is skipped when the figure is limp or prediction is
    // off.
    if (foot_R) localFoot_R = t.InverseTransformPoint(foot_R->transform().Position());
    if (foot_L) localFoot_L = t.InverseTransformPoint(foot_L->transform().Position());
    const float r = localFoot_R.z;
    const float l = localFoot_L.z;

    // The cycle starts with the foot that trails in the direction of travel.
    if (walkForward) {
        // With the left foot at 0.2 and the right at -0.1, the right one trails and steps first.
        // Both alert flags are then set and block these tests until ResetWalkCycle clears them;
        // from there on Step itself alternates the legs.
        if (l > r && !step_L && !alertLeg_R) step_R = alertLeg_R = alertLeg_L = true;
        if (r > l && !step_R && !alertLeg_L) step_L = alertLeg_R = alertLeg_L = true;
    }
    if (walkBackward) {
        if (r > l && !step_L && !alertLeg_R) step_R = alertLeg_R = alertLeg_L = true;
        if (l > r && !step_R && !alertLeg_L) step_L = alertLeg_R = alertLeg_L = true;
    }

    if (step_R)
        Step(true);
    else
        ReturnLeg(true);
    // A right step that ended just above has set step_L, so the left leg starts in this same fixed
    // step. A left step that ends here hands over to the right leg in the next one.
    if (step_L)
        Step(false);
    else
        ReturnLeg(false);
}

void RagdollController::Step(bool right) {
    const float dt = Platform::Time::FixedDeltaTime();
    const float h = stepHeight;
    float& timer = right ? stepTimer_R : stepTimer_L;
    ConfigurableJoint* upper = right ? upperLeg_R_J : upperLeg_L_J;
    ConfigurableJoint* lower = right ? leg_R_J : leg_L_J;
    ConfigurableJoint* otherUpper = right ? upperLeg_L_J : upperLeg_R_J;
    timer += dt;
    PushFeetDown(right, !right);
    if (walkForward) {
        // The amounts are added once per call and are not scaled by dt, so the size of a stride
        // depends on how many fixed steps fit into stepDuration. With stepHeight 1, one call adds
        // 0.09 to the upper leg, -0.18 to the lower leg and -0.06 to the other upper leg.
        AddToX(upper, h * 0.09f);
        AddToX(lower, 2 * (h * -0.09f));
        AddToX(otherUpper, h * -0.12f * 0.5f);
    }
    if (walkBackward) {
        AddToX(upper, h * -0.0f);
        AddToX(lower, 2 * (h * -0.07f));
        AddToX(otherUpper, h * 0.02f * 0.5f);
    }
    // The comparison is strict: with a stepDuration of 0.25 and fixed steps of 0.125, the third
    // call ends the step. The other leg takes over only while the figure still walks; otherwise
    // both return to rest.
    if (timer > stepDuration) {
        timer = 0;
        (right ? step_R : step_L) = false;
        if (walkForward || walkBackward) (right ? step_L : step_R) = true;
    }
}

void RagdollController::ReturnLeg(bool right) {
    BlendTarget(right ? upperLeg_R_J : upperLeg_L_J, right ? upperLeg_R_rot_o : upperLeg_L_rot_o,
                Blend(kUpperLegReturnRate));
    BlendTarget(right ? leg_R_J : leg_L_J, right ? leg_R_rot_o : leg_L_rot_o,
                Blend(kLowerLegReturnRate));
    // Pushes both feet whichever leg returns. Standing still, each foot is pushed twice per fixed
    // step; during a right step the right foot gets two pushes and the left one.
    PushFeetDown(true, true);
}

void RagdollController::PushFeetDown(bool right, bool left) {
    // Multiplying by the step length makes the impulse equal to a steady force: a force of 25 over
    // 0.02 s gives 0.5.
    const Vector3 push(0, -feetMountForce * Platform::Time::FixedDeltaTime(), 0);
    if (right && foot_R) foot_R->AddForce(push, Platform::ForceMode::Impulse);
    if (left && foot_L) foot_L->AddForce(push, Platform::ForceMode::Impulse);
}

void RagdollController::LookAtCamera() {
    // Without a camera the head keeps its last target.
    if (!cameraTransform || !head || !head_J) return;
    const Platform::Transform& t = head->transform();
    const Vector3 d = t.InverseTransformDirection(cameraTransform->Position() - t.Position());
    head_J->targetRotation = glm::inverse(Platform::LookRotation(d));
}

// Puts the torso and arms back to their rest targets once per request. The legs are left out
// because ReturnLeg blends them back gradually.
void RagdollController::ResetPose() {
    if (!resetPose || jumping) return;
    if (body_J) body_J->targetRotation = body_rot_o;
    if (upperArm_R_J) upperArm_R_J->targetRotation = upperArm_R_rot_o;
    if (arm_R_J) arm_R_J->targetRotation = arm_R_rot_o;
    if (upperArm_L_J) upperArm_L_J->targetRotation = upperArm_L_rot_o;
    if (arm_L_J) arm_L_J->targetRotation = arm_L_rot_o;
    resetPose = false;
}

// Player calls this in every frame while it waits for contact, so repeating it only sets the same
// targets and drives again. The torso is stiffened along with the arms.
void RagdollController::Reach() {
    reaching = true;
    SetDrive(upperArm_L_J, reachStiffness);
    SetDrive(arm_L_J, reachStiffness);
    if (upperArm_L_J) upperArm_L_J->targetRotation = kReachLeft;
    SetDrive(upperArm_R_J, reachStiffness);
    SetDrive(arm_R_J, reachStiffness);
    if (upperArm_R_J) upperArm_R_J->targetRotation = kReachRight;
    SetDrive(body_J, coreStiffness);
}

HandContact* RagdollController::HandOf(Rigidbody* hand) const {
    return hand ? hand->GetComponent<HandContact>() : nullptr;
}

void RagdollController::Grab(CanBeGrabbedObject* prop) {
    if (grabbed || !prop) return;
    // Set before the calls below, so a further Grab arriving during them returns at once and both
    // hands take the same prop.
    grabbed = prop;
    prop->SetPlayerGrabbed();
    if (HandContact* left = HandOf(hand_L)) left->Grab(*prop);
    if (HandContact* right = HandOf(hand_R)) right->Grab(*prop);
    // Makes Player set justGrabbed; otherwise its next Update, with the figure still standing,
    // would let go at once.
    if (Player* player = GetComponentInParent<Player>(true)) player->OnGrab(prop);
}

// Has to work with nothing held, since Player also calls it in every frame in which it neither
// holds nor reaches.
void RagdollController::Release() {
    reaching = false;
    if (CanBeGrabbedObject* held = grabbed.Get()) {
        held->SetPlayerRelease();
        grabbed = nullptr;
    }
    if (HandContact* left = HandOf(hand_L)) left->Release();
    if (HandContact* right = HandOf(hand_R)) right->Release();
    // A limp figure gets slack arms back rather than stiff ones.
    const JointDrive& d = balanced ? poseOn : driveOff;
    SetDrive(upperArm_L_J, d);
    SetDrive(arm_L_J, d);
    SetDrive(upperArm_R_J, d);
    SetDrive(arm_R_J, d);
    SetDrive(body_J, d);
    resetPose = true;
}

void RagdollController::Read(Platform::FieldReader& fields) {
    fields.Reference("COM", COM);
    fields.Reference("hip", hip);
    fields.Reference("body", body);
    fields.Reference("head", head);
    fields.Reference("upperArm_R", upperArm_R);
    fields.Reference("arm_R", arm_R);
    fields.Reference("hand_R", hand_R);
    fields.Reference("upperLeg_R", upperLeg_R);
    fields.Reference("leg_R", leg_R);
    fields.Reference("foot_R", foot_R);
    fields.Reference("upperArm_L", upperArm_L);
    fields.Reference("arm_L", arm_L);
    fields.Reference("hand_L", hand_L);
    fields.Reference("upperLeg_L", upperLeg_L);
    fields.Reference("leg_L", leg_L);
    fields.Reference("foot_L", foot_L);
    fields.Field("moveSpeed", moveSpeed);
    fields.Field("turnSpeed", turnSpeed);
    fields.Field("jumpForce", jumpForce);
    fields.Field("autoGetUpWhenPossible", autoGetUpWhenPossible);
    fields.Field("useStepPrediction", useStepPrediction);
    fields.Field("balanceHeight", balanceHeight);
    fields.Field("balanceStrength", balanceStrength);
    fields.Field("coreStrength", coreStrength);
    fields.Field("limbStrength", limbStrength);
    fields.Field("stepDuration", stepDuration);
    fields.Field("stepHeight", stepHeight);
    fields.Field("feetMountForce", feetMountForce);
    fields.Field("reachSensitivity", reachSensitivity);
    fields.Field("armReachStiffness", armReachStiffness);
    fields.Field("canBeKnockoutByImpact", canBeKnockoutByImpact);
    fields.Field("requiredForceToBeKO", requiredForceToBeKO);
    fields.Field("canPunch", canPunch);
    fields.Field("punchForce", punchForce);
    // Without the key, the mask keeps the value it already has.
    if (const nlohmann::json* mask = fields.Raw("groundLayer"))
        groundLayer = ReadLayerMask(fields, "groundLayer", *mask);
}

}  // namespace Lurkwood::Views
