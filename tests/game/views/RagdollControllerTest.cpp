// The active ragdoll in the physics world, built from the shipped figure:
// standing, going limp and getting up, the walk cycle, and which drives each
// posture puts on the joints.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "RagdollSceneFixture.hpp"
#include "platform/physics/Physics.hpp"

namespace GameViewsTests {
namespace {

class RagdollControllerTest : public RagdollSceneTest {
protected:
    static bool Same(const JointDrive& a, const JointDrive& b) {
        // Exact equality is meant: a posture is expected to put a whole drive on a joint, not to
        // blend towards it.
        return a.positionSpring == b.positionSpring && a.positionDamper == b.positionDamper &&
               a.maximumForce == b.maximumForce;
    }
    static bool Drives(const ConfigurableJoint* j, const JointDrive& d) {
        return Same(j->angularXDrive, d) && Same(j->angularYZDrive, d);
    }
    // True only if all six joints carry the drive. False says no more than that at least one
    // differs, not that the legs are limp.
    bool LegsOn(const JointDrive& d) const {
        const RagdollController& r = *ragdoll;
        return Drives(r.upperLeg_R_J, d) && Drives(r.leg_R_J, d) && Drives(r.upperLeg_L_J, d) &&
               Drives(r.leg_L_J, d) && Drives(r.foot_R_J, d) && Drives(r.foot_L_J, d);
    }
    // The hands are not among the joints compared, just the upper and lower arms.
    bool ArmsOn(const JointDrive& d) const {
        const RagdollController& r = *ragdoll;
        return Drives(r.upperArm_R_J, d) && Drives(r.arm_R_J, d) && Drives(r.upperArm_L_J, d) &&
               Drives(r.arm_L_J, d);
    }
    // Holds the hip still, exactly unrotated, at `height` above the floor:
    // what the controller computes from the hip's frame is then exact.
    void PinHip(float height) {
        Rigidbody* hip = ragdoll->hip;
        // Kinematic, so that neither gravity nor the pull of the joints moves the hip from the
        // pose set next.
        hip->SetKinematic(true);
        hip->transform().SetPosition({0, height, 0});
        hip->transform().SetRotation(IdentityRotation());
    }
};

TEST_F(RagdollControllerTest, ParksItsJointsInTheOrderOfItsParts) {
    Figure();
    const RagdollController& r = *ragdoll;
    ASSERT_EQ(r.bodyRigids[0], r.hip);
    EXPECT_EQ(r.bodyRigids[5], r.hand_R);
    EXPECT_EQ(r.bodyRigids[14], r.foot_L);
    for (int i = 0; i < RagdollController::kPartCount; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(r.bodyRigids[i], nullptr);
        // Joints and rigid bodies share one index, so code may go from a part to its joint by
        // number. The two named joints below tie that order to the separate fields.
        EXPECT_EQ(r.bodyJoins[i], r.bodyRigids[i]->GetComponent<ConfigurableJoint>());
    }
    EXPECT_EQ(r.hip_J, r.bodyJoins[0]);
    EXPECT_EQ(r.leg_L_J, r.bodyJoins[13]);
    // The braces give spring and damper only. Same compares the maximum force as well, so that has
    // to be at the type's default.
    EXPECT_TRUE(Same(r.balanceOn, {5000, 0}));
    EXPECT_TRUE(Same(r.driveOff, {25, 0}));
    EXPECT_TRUE(Same(r.reachStiffness, {2000, 0}));
    for (Rigidbody* hand : {r.hand_L, r.hand_R})
        EXPECT_EQ(hand->GetComponent<HandContact>()->Controller(), ragdoll);
}

TEST_F(RagdollControllerTest, StandsWhereItIsPlaced) {
    Figure();
    Seconds(3);
    EXPECT_TRUE(ragdoll->balanced);
    EXPECT_FALSE(ragdoll->isRagdoll) << "it never went limp";
    EXPECT_GT(HipPosition().y, 0.8f);
    EXPECT_LT(HipTilt(), 5.0f);
    EXPECT_LT(glm::length(Flat(HipPosition())), 0.6f) << "it stays about where it stood";
    // The centre of mass marker sits between the feet, over them.
    const Vector3 com = ragdoll->COM->transform().Position();
    EXPECT_GT(com.y, 0.7f);
    EXPECT_LT(com.y, 1.4f);
}

TEST_F(RagdollControllerTest, DroppedFromHighGoesLimpAndStandsOnlyOnceLandedAndSlow) {
    Figure({0, 4, 0});  // the hip 5 above the floor, twice the probe's length
    bool wentLimp = false;
    int stoodAt = -1;
    // At most 400 steps of 0.02 s, or 8 s; the loop ends sooner, at the first step in which the
    // figure stands up.
    for (int step = 0; step < 400 && stoodAt < 0; ++step) {
        // Speed, height and posture are read before the step, because the step both decides on
        // getting up and moves the hip. Read afterwards, they would no longer be what the decision
        // was based on.
        const float speed = glm::length(ragdoll->hip->Velocity());
        const float height = HipPosition().y;
        const bool limp = ragdoll->isRagdoll;
        StepFrames(1, kStep);
        if (step == 0) {
            EXPECT_TRUE(ragdoll->isRagdoll) << "the first check finds no ground";
            EXPECT_TRUE(Drives(ragdoll->hip_J, ragdoll->driveOff));
            EXPECT_TRUE(LegsOn(ragdoll->driveOff));
            EXPECT_TRUE(ArmsOn(ragdoll->driveOff));
        }
        wentLimp = wentLimp || ragdoll->isRagdoll;
        if (limp && !ragdoll->isRagdoll) {
            stoodAt = step;
            EXPECT_LT(speed, RagdollController::kGetUpSpeed);
            EXPECT_LT(height, 1.5f) << "on the ground";
        }
    }
    EXPECT_TRUE(wentLimp);
    // Falling 4 units takes about 0.9 s, or 45 steps, so 40 is a lower bound with some slack. It
    // also catches the -1 left when the figure never stood up.
    ASSERT_GT(stoodAt, 40) << "a fall of 4 units takes longer than 0.8 s";
    EXPECT_TRUE(ragdoll->balanced);
    EXPECT_TRUE(Drives(ragdoll->hip_J, ragdoll->balanceOn));
    EXPECT_TRUE(LegsOn(ragdoll->poseOn));
    EXPECT_TRUE(ArmsOn(ragdoll->poseOn));
    Seconds(3);
    EXPECT_FALSE(ragdoll->isRagdoll);
    EXPECT_GT(HipPosition().y, 0.7f) << "back on its feet";
    EXPECT_LT(HipTilt(), 10.0f);
}

TEST_F(RagdollControllerTest, ForwardInputMovesTheHipThatWayAndTheLegsStep) {
    Figure();
    Seconds(0.5f);
    const Vector3 start = HipPosition();
    const float footR = ragdoll->foot_R->transform().Position().z;
    const float footL = ragdoll->foot_L->transform().Position().z;
    Stick({0, 1});  // the camera looks along +Z
    int stepsR = 0, stepsL = 0;
    bool wasR = false, wasL = false;
    for (int i = 0; i < 75; ++i) {  // 1.5 s
        StepFrames(1, kStep);
        // Counts the moments at which a flag goes on, not the frames it stays on, so a step
        // lasting many frames adds 1. The previous values must be updated after this.
        stepsR += ragdoll->step_R && !wasR;
        stepsL += ragdoll->step_L && !wasL;
        wasR = ragdoll->step_R;
        wasL = ragdoll->step_L;
        EXPECT_FALSE(ragdoll->step_R && ragdoll->step_L) << "one leg at a time";
    }
    EXPECT_TRUE(ragdoll->walkForward);
    EXPECT_TRUE(ragdoll->isKeyDown);
    const Vector3 moved = HipPosition() - start;
    // At full speed 1.5 s would cover 7.5, so 5 leaves room for getting under way.
    EXPECT_GT(moved.z, 5.0f) << "most of 5 units per second";
    EXPECT_LT(std::fabs(moved.x), 0.5f);
    EXPECT_GE(stepsR, 3);
    EXPECT_GE(stepsL, 3);
    EXPECT_GT(ragdoll->foot_R->transform().Position().z - footR, 4.0f) << "the feet came along";
    EXPECT_GT(ragdoll->foot_L->transform().Position().z - footL, 4.0f);
    EXPECT_LT(HipTilt(), 15.0f);
    EXPECT_GT(HipPosition().y, 0.7f);

    // Turned by the input: facing +X after a while of walking that way.
    Stick({1, 0});
    Seconds(1);
    EXPECT_LT(Angle(Flat(ragdoll->hip->transform().Forward()), Vectors::Right), 15.0f);
}

TEST_F(RagdollControllerTest, StraightSidewaysInputStopsTheWalkAndRelaxesLimpLegs) {
    struct Case {
        const char* name;
        float hipHeight;  // pinned here: in the air or standing
        bool limp;
    };
    // The height alone picks the posture. The ground probe is 2.5 long, so a hip pinned at 5 finds
    // no floor and goes limp, while at 1 it finds one and stands.
    const Case cases[] = {{"limp", 5, true}, {"standing", 1.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Figure();
        ControllerOnly();
        PinHip(c.hipHeight);
        Seconds(0.1f);
        ASSERT_EQ(ragdoll->isRagdoll, c.limp);
        ragdoll->UpdateDirection({0, 0, 1});
        Seconds(0.1f);
        ASSERT_TRUE(ragdoll->walkForward);
        if (c.limp) {
            EXPECT_TRUE(LegsOn(ragdoll->poseOn)) << "moving firms the limp legs";
        }
        // Recorded instead of assumed, since the standing case claims only that stopping leaves
        // the drives as they were, whichever they are.
        const bool legsWerePosed = LegsOn(ragdoll->poseOn);

        // PinHip left the hip unrotated, so world and local axes agree and z is exactly 0, neither
        // forward nor backward. With a slightly turned hip a small z would remain and set one of
        // the walk flags.
        ragdoll->UpdateDirection({1, 0, 0});  // local z exactly 0
        StepFrames(1, kStep);
        EXPECT_FALSE(ragdoll->walkForward);
        EXPECT_FALSE(ragdoll->walkBackward);
        EXPECT_FALSE(ragdoll->isKeyDown);
        if (c.limp)
            EXPECT_TRUE(LegsOn(ragdoll->driveOff));
        else
            EXPECT_EQ(LegsOn(ragdoll->poseOn), legsWerePosed) << "standing legs keep their drive";
        // The running step ends and the legs ease back to rest.
        Seconds(1);
        EXPECT_FALSE(ragdoll->step_R);
        EXPECT_FALSE(ragdoll->step_L);
        EXPECT_LT(Angle(ragdoll->upperLeg_R_J->targetRotation, ragdoll->upperLeg_R_rot_o), 2.0f);
        EXPECT_LT(Angle(ragdoll->leg_L_J->targetRotation, ragdoll->leg_L_rot_o), 2.0f);
        // Removed at once and from its root, so that the next case builds its figure in a scene
        // without this one.
        engine->DestroyImmediate(&ragdoll->GetComponentInParent<RagdollPlayer>()->gameObject());
    }
}

TEST_F(RagdollControllerTest, WithoutStepPredictionTheStepsClearWheneverNoWalkFlagIsSet) {
    Figure();
    ControllerOnly();
    PinHip(5);  // limp: nothing else would reset the cycle
    ragdoll->useStepPrediction = false;
    // Puts the controller by hand into the middle of a step with no walk flag set, so whatever is
    // cleared after one frame was cleared by the controller.
    ragdoll->step_R = ragdoll->alertLeg_R = ragdoll->alertLeg_L = true;
    ragdoll->stepTimer_R = 0.1f;
    StepFrames(1, kStep);
    EXPECT_FALSE(ragdoll->step_R);
    EXPECT_FALSE(ragdoll->alertLeg_R);
    EXPECT_FALSE(ragdoll->alertLeg_L);
    EXPECT_EQ(ragdoll->stepTimer_R, 0.0f);

    ragdoll->useStepPrediction = true;
    ragdoll->step_R = true;
    StepFrames(1, kStep);
    EXPECT_TRUE(ragdoll->step_R) << "limp, with prediction on, nothing resets it";
}

TEST_F(RagdollControllerTest, ReachingArmsKeepTheirDrivesThroughPostureChanges) {
    Figure();
    ControllerOnly();
    Seconds(0.2f);
    ragdoll->Reach();
    EXPECT_TRUE(ragdoll->Reaching());
    EXPECT_TRUE(ArmsOn(ragdoll->reachStiffness));
    EXPECT_TRUE(Drives(ragdoll->body_J, ragdoll->coreStiffness));
    // The posture changes are called directly, with no frame in between, so the drives checked are
    // those these calls leave. Legs follow the posture both times, while the arms keep the reach
    // drive until Release.
    ragdoll->ActivateRagdoll();
    EXPECT_TRUE(ArmsOn(ragdoll->reachStiffness));
    EXPECT_TRUE(LegsOn(ragdoll->driveOff));
    ragdoll->DeactivateRagdoll();
    EXPECT_TRUE(ArmsOn(ragdoll->reachStiffness));
    EXPECT_TRUE(LegsOn(ragdoll->poseOn));

    ragdoll->Release();
    EXPECT_FALSE(ragdoll->Reaching());
    EXPECT_TRUE(ArmsOn(ragdoll->poseOn)) << "standing: the pose drive";
    EXPECT_TRUE(Drives(ragdoll->body_J, ragdoll->poseOn));
    // Cleared by hand to take Release down its other way. It chooses the arms' drive by this flag,
    // and does so even though the arms are no longer reaching.
    ragdoll->balanced = false;
    ragdoll->Release();
    EXPECT_TRUE(ArmsOn(ragdoll->driveOff)) << "not standing: limp arms";
    EXPECT_TRUE(ragdoll->resetPose);
}

TEST_F(RagdollControllerTest, ReachPutsTheHandsForwardAtChestHeight) {
    Figure();
    ControllerOnly();
    Seconds(0.5f);
    ragdoll->Reach();
    Seconds(1);
    for (Rigidbody* hand : {ragdoll->hand_L, ragdoll->hand_R}) {
        // Measured in the hip's own frame, so a figure that has turned or leans a little is still
        // judged by where its hands are relative to its body.
        const Vector3 local =
            ragdoll->hip->transform().InverseTransformPoint(hand->transform().Position());
        EXPECT_GT(local.z, 0.45f) << hand->gameObject().Name();
        EXPECT_GT(local.y, 0.1f);
        EXPECT_LT(std::fabs(local.x), 0.3f);
    }
    ragdoll->Release();
    Seconds(1);
    const Vector3 hand =
        ragdoll->hip->transform().InverseTransformPoint(ragdoll->hand_R->transform().Position());
    // Zero is the height of the hip's origin, so the hand has to hang below it, where reaching
    // held it more than 0.1 above.
    EXPECT_LT(hand.y, -0.0f) << "back down at the side";
}

}  // namespace
}  // namespace GameViewsTests
