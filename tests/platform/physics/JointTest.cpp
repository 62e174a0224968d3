// Joints: a fixed joint carries and breaks; a configurable joint's drive
// follows its target rotation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "PhysicsFixture.hpp"
#include "platform/physics/ConfigurableJoint.hpp"
#include "platform/physics/FixedJoint.hpp"
#include "platform/physics/IJointBreakHandler.hpp"

namespace PhysicsTests {
namespace {

using ::testing::ElementsAre;

// Hangs, drives, pulls and breaks joints between boxes and checks where the bodies end up. Most
// tests place the bodies first, add a joint to one of them and then set its connected body; with
// none set, the joint holds to the world. The offset the bodies have at that point is the one the
// joint is expected to keep. JointTest offers a ready pair of carrier and load, and this listener
// on the load collects the force of each break. Steps are 0.02 s long, from which the expected
// distances and angles follow.
struct BreakListener : Component, IJointBreakHandler {
    std::vector<float> forces;
    void OnJointBreak(Joint&, float breakForce) override { forces.push_back(breakForce); }
};

class JointTest : public PhysicsTest {
protected:
    // A kinematic carrier with a dynamic load hanging 1.5 below it on a fixed joint.
    void Carry(float breakForce = std::numeric_limits<float>::infinity()) {
        carrier = Crate("Carrier", {0, 5, 0});
        carrier->SetKinematic(true);
        load = Crate("Load", {0, 3.5f, 0}, 10);
        joint = load->gameObject().AddComponent<FixedJoint>();
        // Set after the joint is enabled, as game code does.
        joint->connectedBody = carrier;
        joint->breakForce = breakForce;
        listener = load->gameObject().AddComponent<BreakListener>();
    }
    // Moves and steps in turn, because each target is worked out from the position the step before
    // has reached. 60 calls of 0.05 carry the body 3 units in 1.2 s.
    void MoveCarrier(const Vector3& perStep, int steps) {
        for (int i = 0; i < steps; ++i) {
            carrier->MovePosition(carrier->Position() + perStep);
            Steps(1);
        }
    }
    // Filled in by Carry and replaced by its next call. Once a test destroys the objects, these
    // pointers must not be used until then.
    Rigidbody* carrier = nullptr;
    Rigidbody* load = nullptr;
    FixedJoint* joint = nullptr;
    BreakListener* listener = nullptr;
};

TEST_F(JointTest, FixedJointCarriesItsBody) {
    Carry();
    Steps(10);
    MoveCarrier({0.05f, 0, 0}, 60);  // 2.5 units per second sideways
    MoveCarrier({0, 0, 0}, 50);      // and let it settle
    const Vector3 offset = load->transform().Position() - carrier->transform().Position();
    EXPECT_NEAR(offset.x, 0, 0.02f);
    EXPECT_NEAR(offset.y, -1.5f, 0.02f);
    EXPECT_NEAR(offset.z, 0, 0.02f);
    EXPECT_LT(Angle(load->transform().Rotation(), IdentityRotation()), 2.0f);
    EXPECT_TRUE(listener->forces.empty());
}

TEST_F(JointTest, ABreakForceOfZeroBreaksTheJointAtTheNextStep) {
    Carry();
    Steps(10);
    // Zero is a real limit, not a way to say unbreakable; infinity, the default of Carry, stands
    // for that.
    joint->breakForce = 0;
    const float held = load->transform().Position().y;
    Steps(1);
    EXPECT_EQ(listener->forces, std::vector<float>{0.0f});
    EXPECT_EQ(load->gameObject().GetComponent<Joint>(), nullptr) << "destroyed with the frame";
    EXPECT_NEAR(load->transform().Position().y, held, 0.01f) << "free from this step on";
    // Half a second of free fall is about 1.2 units, enough to pass the check of 1.0.
    Steps(25);
    EXPECT_LT(load->transform().Position().y, held - 1.0f);
    // A broken joint reports once and not again at later steps.
    EXPECT_EQ(listener->forces.size(), 1u);
}

TEST_F(JointTest, BreaksWhenHoldingTakesMoreThanItsBreakForce) {
    struct Case {
        float breakForce;
        bool breaks;
    };
    // The load weighs 98 N.
    const Case cases[] = {
        {20, true}, {500, false}, {std::numeric_limits<float>::infinity(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.breakForce);
        Carry(c.breakForce);
        // 20 steps are 0.4 s. A load let go at the start falls about 0.8, from 3.5 to 2.7, and so
        // below the 3.0 that tells the two outcomes apart.
        Steps(20);
        EXPECT_EQ(listener->forces.size(), c.breaks ? 1u : 0u);
        EXPECT_EQ(load->transform().Position().y < 3.0f, c.breaks);
        engine->DestroyImmediate(&carrier->gameObject());
        engine->DestroyImmediate(&load->gameObject());
    }
}

TEST_F(JointTest, WithoutAConnectedBodyAJointHoldsToTheWorld) {
    Rigidbody* lamp = Crate("Lamp", {2, 4, 0});
    lamp->gameObject().AddComponent<FixedJoint>();
    // One second, in which an unheld lamp would fall almost 5 units.
    Steps(50);
    EXPECT_NEAR(lamp->transform().Position().y, 4, 0.01f);
}

TEST_F(JointTest, AJointNeedsABodyOnItsObject) {
    Box("Wall", {0, 0, 0})->AddComponent<FixedJoint>();
    // Two steps, since a single one could not show that the warning is not repeated.
    Steps(2);
    EXPECT_THAT(log.Texts(LogLevel::Warning),
                ElementsAre("Wall (FixedJoint) needs a Rigidbody on its object to act"))
        << "once";
}

TEST_F(JointTest, DriveTurnsTheBodyTowardTheTargetRotation) {
    Physics::SetGravity(Vector3(0));
    Rigidbody* body = Crate("Body", {0, 2, 0});
    auto* drive = body->gameObject().AddComponent<ConfigurableJoint>();
    drive->angularYZDrive = {400, 40};
    drive->angularXDrive = {400, 40};
    Steps(2);
    const Quaternion goal = Euler({0, 120, 0});
    // The joint takes its target as the inverse of the rotation the body should reach. Passing the
    // goal itself would turn the body 120 degrees the other way.
    drive->targetRotation = glm::inverse(goal);
    Steps(100);
    EXPECT_LT(Angle(body->transform().Rotation(), goal), 2.0f);
    // Linear motion is locked by default: a push does not move it.
    body->AddForce({5, 5, 5}, ForceMode::VelocityChange);
    Steps(10);
    EXPECT_NEAR(glm::length(body->transform().Position() - Vector3(0, 2, 0)), 0, 0.02f);

    // An empty drive has no spring or damper left to hold the body.
    drive->angularYZDrive = {};
    drive->angularXDrive = {};
    body->SetAngularVelocity({0, 2, 0});
    // At 2 radians per second, 0.2 s turn the body about 23 degrees away from the goal, well over
    // the 10 asked for.
    Steps(10);
    EXPECT_GT(Angle(body->transform().Rotation(), goal), 10.0f) << "no drive, free to turn";
}

TEST_F(JointTest, AStiffDriveHoldsTheBodiesHangingOnItWithItsFullStrength) {
    // A light hub on a stiff drive to the world carries a heavy boom to one
    // side: the drive, not the hub's small inertia, must bear the boom's
    // weight. A figure's hip carries its limbs this way.
    struct Case {
        float spring;
        float maximumForce;
        float leastDegrees, mostDegrees;  // where it settles
    };
    // The boom weighs ~98 N at 1 unit: 1.1 degrees at 5000, 11 at 500; the
    // dampers settle it within the run. A drive limited to 20 N m lets it
    // hang down (78 degrees, where 20 N m holds it).
    const float unlimited = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {5000, unlimited, 0.4f, 1.5f}, {500, unlimited, 4, 13}, {5000, 20, 40, 180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.spring << " " << c.maximumForce);
        GameObject* hubObject = Box("Hub", {0, 3, 0}, Vector3(0.3f));
        auto* hub = hubObject->AddComponent<Rigidbody>();
        auto* pivot = hubObject->AddComponent<ConfigurableJoint>();
        // The values are spring, damper and greatest force, with the damper a tenth of the spring.
        // No connected body is set, so the hub is held by the world.
        pivot->angularXDrive = pivot->angularYZDrive = {c.spring, c.spring / 10, c.maximumForce};
        Rigidbody* boom = Crate("Boom", {1, 3, 0}, 10);
        // Bolts the boom to the hub, so that its whole weight reaches the drive as a turning load
        // through the hub.
        boom->gameObject().AddComponent<FixedJoint>()->connectedBody = hub;
        float worst = 0;
        for (int i = 0; i < 150; ++i) {  // three seconds
            Steps(1);
            // Taken at each step, because a wild swing that dies down in time would not show in
            // the settled angle.
            worst = std::max(worst, Angle(hub->transform().Rotation(), IdentityRotation()));
        }
        const float settled = Angle(hub->transform().Rotation(), IdentityRotation());
        EXPECT_GE(settled, c.leastDegrees) << "a spring, not a lock";
        EXPECT_LE(settled, c.mostDegrees);
        // The overshoot allowed is 3.75 degrees for the spring of 5000 and 32.5 for the one of
        // 500.
        EXPECT_LE(worst, 2.5f * c.mostDegrees) << "no swing out of bounds while it settles";
        engine->DestroyImmediate(&boom->gameObject());
        engine->DestroyImmediate(hubObject);
    }
}

TEST_F(JointTest, ConfigurableJointMotionsLockAndLimitAxes) {
    Physics::SetGravity(Vector3(0));
    struct Case {
        JointMotion x;
        JointMotion angularY;
        float movedAtLeast, movedAtMost;    // along x
        float turnedAtLeast, turnedAtMost;  // about y, degrees
    };
    // The ranges follow from 0.5 s of motion: 2 units per second give 1 unit and 4 radians per
    // second about 115 degrees when free. When limited, the body must stop at 0.3 units and 30
    // degrees.
    const Case cases[] = {
        {JointMotion::Locked, JointMotion::Locked, 0, 0.02f, 0, 1},
        {JointMotion::Free, JointMotion::Free, 0.9f, 1.1f, 100, 130},
        {JointMotion::Limited, JointMotion::Limited, 0.28f, 0.32f, 28, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.x));
        Rigidbody* body = Crate("Body", {0, 2, 0});
        auto* j = body->gameObject().AddComponent<ConfigurableJoint>();
        j->xMotion = c.x;
        j->angularYMotion = c.angularY;
        // With the other two axes locked, the angle measured below is a turn about y alone.
        j->angularXMotion = j->angularZMotion = JointMotion::Locked;
        // Both limits are set in every case, but only the Limited motions should heed them.
        j->linearLimit = 0.3f;
        j->angularYLimit = 30;
        Steps(2);
        body->SetVelocity({2, 0, 0});
        body->SetAngularVelocity({0, 4, 0});
        Steps(25);
        const float moved = body->transform().Position().x;
        // This angle has no sign and cannot exceed 180 degrees, so the free turn has to stay below
        // half a turn to be read correctly.
        const float turned = Angle(body->transform().Rotation(), IdentityRotation());
        EXPECT_GE(moved, c.movedAtLeast);
        EXPECT_LE(moved, c.movedAtMost);
        EXPECT_GE(turned, c.turnedAtLeast);
        EXPECT_LE(turned, c.turnedAtMost);
        engine->DestroyImmediate(&body->gameObject());
    }
}

TEST_F(JointTest, JointBetweenTwoDynamicBodiesKeepsThemApartAndTogether) {
    Floor();
    Rigidbody* player = Crate("Player", {0, 0.5f, 0}, 40);
    Rigidbody* prop = Crate("Prop", {0, 0.5f, 1.5f}, 10);
    Steps(5);
    auto* grab = player->gameObject().AddComponent<FixedJoint>();
    grab->connectedBody = prop;
    for (int i = 0; i < 50; ++i) {
        // Set anew before each step, as friction and the prop's drag would slow the player down.
        // The vertical speed is passed through, which leaves gravity and the floor in charge of
        // it.
        player->SetVelocity({0, player->Velocity().y, -2});  // walking backwards, pulling
        Steps(1);
    }
    const Vector3 gap = prop->transform().Position() - player->transform().Position();
    EXPECT_NEAR(gap.z, 1.5f, 0.05f);
    EXPECT_LT(player->transform().Position().z, -1.5f);
    engine->DestroyImmediate(grab);
    for (int i = 0; i < 50; ++i) {
        player->SetVelocity({0, player->Velocity().y, -2});
        Steps(1);
    }
    // The player walks on for another 2 units. At the floor's friction of 0.6 the prop would slide
    // only about 0.3, so the gap grows from 1.5 to around 3.
    EXPECT_GT(prop->transform().Position().z - player->transform().Position().z, 2.5f)
        << "let go: the prop slides to a stop";
}

TEST_F(JointTest, NestedBodiesOnDrivenJointsHoldAPoseAsTheyFall) {
    // A two-part figure, the arm a child of the torso, as ragdolls are built.
    Floor();
    Rigidbody* torso = Crate("Torso", {0, 3, 0}, 10);
    // The arm reaches into the torso's box, from x = 0.35 and z = 0.25 against faces at 0.5. The
    // pose can only hold if the jointed pair does not push itself apart.
    GameObject* arm = Box("Arm", {0.5f, 3, 0.75f}, {0.3f, 0.3f, 1}, &torso->gameObject());
    // With a body of its own the arm is not a part of the torso's compound, though it remains its
    // child in the scene.
    auto* armBody = arm->AddComponent<Rigidbody>();
    armBody->SetMass(2);
    auto* shoulder = arm->AddComponent<ConfigurableJoint>();
    shoulder->connectedBody = torso;
    // Given in the arm's own space: the end nearest the torso, at (0.5, 3, 0.25) in the world when
    // the scene starts.
    shoulder->anchor = {0, 0, -0.5f};
    shoulder->angularXDrive = shoulder->angularYZDrive = {300, 10};
    // The fall of 2.5 units takes about 0.7 s of the 2.4, and the rest lets the figure settle
    // after the impact.
    Steps(120);
    // The arm is still where the shoulder holds it, relative to the torso.
    const Vector3 local = torso->transform().InverseTransformPoint(arm->transform().Position());
    EXPECT_NEAR(local.x, 0.5f, 0.05f);
    EXPECT_NEAR(local.z, 0.75f, 0.05f);
    EXPECT_NEAR(local.y, 0, 0.05f);
    EXPECT_EQ(arm->Parent(), &torso->gameObject()) << "written back as the torso's child";
    EXPECT_LT(torso->transform().Position().y, 0.6f) << "landed";
}

}  // namespace
}  // namespace PhysicsTests
