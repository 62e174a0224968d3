// Bodies: falling and resting, poses written back, kinematic switching,
// forces, constraints, drag, teleports.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.hpp"

namespace PhysicsTests {
namespace {

using RigidbodyTest = PhysicsTest;

// After 25 steps, half a second, a free fall covers about 1.2 units, which puts the crate near y =
// 1.8. Landing takes about 0.7 seconds, so the other 125 steps leave ample time to settle with the
// centre half a unit above the floor.
TEST_F(RigidbodyTest, FallsAndComesToRestOnTheFloor) {
    Floor();
    Rigidbody* crate = Crate("Crate", {0, 3, 0});
    Steps(25);
    EXPECT_LT(crate->transform().Position().y, 2.5f) << "falling";
    Steps(125);
    EXPECT_NEAR(crate->transform().Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(glm::length(crate->Velocity()), 0.0f, 0.05f);
    EXPECT_LT(Angle(crate->transform().Rotation(), IdentityRotation()), 1.0f);
    // The Transform carries the body's pose.
    EXPECT_EQ(crate->transform().Position(), crate->Position());
}

// The parent is moved, turned and scaled, so a world pose stored as a local one would land the
// crate elsewhere. It is placed in world space first and parented afterwards, and must still come
// down at x = 5, z = 1.
TEST_F(RigidbodyTest, BodiesUnderParentsWriteTheirWorldPose) {
    Floor();
    GameObject* level = Create("Level");
    level->transform().SetPosition({5, 2, 0});
    level->transform().SetRotation(Euler({0, 90, 0}));
    level->transform().SetLocalScale(Vector3(2));
    Rigidbody* crate = Crate("Crate", {5, 3, 1});
    crate->gameObject().SetParent(level);
    crate->gameObject().transform().SetLocalScale(Vector3(0.5f));  // a unit box again
    Steps(150);
    const Vector3 p = crate->transform().Position();
    EXPECT_NEAR(p.x, 5, 0.02f);
    EXPECT_NEAR(p.y, 0.5f, 0.02f);
    EXPECT_NEAR(p.z, 1, 0.02f);
    EXPECT_EQ(&crate->transform().Parent()->gameObject(), level);
}

// Goes from kinematic to dynamic and back twice on one body, with no other set-up in between.
TEST_F(RigidbodyTest, KinematicCanBeSwitchedAtRunTime) {
    Floor();
    Rigidbody* crate = Crate("Crate", {0, 3, 0});
    crate->SetKinematic(true);
    Steps(30);
    EXPECT_EQ(crate->transform().Position().y, 3.0f) << "kinematic bodies ignore gravity";

    crate->SetKinematic(false);
    Steps(20);
    const float falling = crate->transform().Position().y;
    // 20 steps are 0.4 seconds, a fall of about 0.8 units, so the crate is near 2.2 and still well
    // above the floor when it is caught.
    EXPECT_LT(falling, 2.8f);

    crate->SetKinematic(true);
    const Vector3 held = crate->transform().Position();
    Steps(20);
    EXPECT_EQ(crate->transform().Position(), held) << "stops where it was";
    // Switching to kinematic drops the speed gained in the fall; otherwise the next switch back
    // would start with it.
    EXPECT_EQ(crate->Velocity(), Vector3(0));

    crate->SetKinematic(false);
    Steps(150);
    EXPECT_NEAR(crate->transform().Position().y, 0.5f, 0.02f);
}

// MovePosition gives a kinematic body a target for the next step, and the body carries dynamic
// ones along on its way there.
TEST_F(RigidbodyTest, KinematicBodyFollowsItsMovesAndPushesDynamicOnes) {
    Floor();
    Rigidbody* pusher = Crate("Pusher", {-3, 0.5f, 0});
    pusher->SetKinematic(true);
    Rigidbody* crate = Crate("Crate", {0, 0.5f, 0});
    Steps(10);
    for (int i = 0; i < 100; ++i) {
        // The target is worked out again from the current position before each step: 100 moves of
        // 0.04 take the pusher from -3 to 1.
        pusher->MovePosition(pusher->Position() + Vector3(0.04f, 0, 0));  // 2 units per second
        Steps(1);
    }
    EXPECT_NEAR(pusher->transform().Position().x, 1.0f, 1e-4f);
    // Two unit boxes side by side have centres one unit apart, so with the pusher at 1 the crate
    // is at about 2 or beyond; 1.8 leaves room for a little overlap.
    EXPECT_GT(crate->transform().Position().x, 1.8f) << "pushed ahead of the pusher";

    // Moving the Transform of a kinematic body moves it too.
    pusher->transform().SetPosition({10, 0.5f, 0});
    // The new pose reaches the body in the step, so Position is read after it.
    Steps(1);
    EXPECT_NEAR(pusher->Position().x, 10, 1e-5f);
}

// Force and Acceleration wait for the next step and are spread over it: 10 / 2 x 0.02 = 0.1 and 10
// x 0.02 = 0.2. Impulse and VelocityChange act within the call: 10 / 2 = 5 and 10. Acceleration
// and VelocityChange leave the mass out.
TEST_F(RigidbodyTest, ForceModes) {
    struct Case {
        ForceMode mode;
        float afterCall;      // x velocity right after the call
        float afterOneStep;   // and after the next step
        float afterTwoSteps;  // a continuous force acts over one step only
    };
    // Mass 2, push of 10 along x, step 0.02 s.
    const Case cases[] = {
        {ForceMode::Force, 0, 0.1f, 0.1f},
        {ForceMode::Acceleration, 0, 0.2f, 0.2f},
        {ForceMode::Impulse, 5, 5, 5},
        {ForceMode::VelocityChange, 10, 10, 10},
    };
    Physics::SetGravity(Vector3(0));
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody* body = Crate("Body", {0, 10, 0}, 2);
        Steps(1);
        body->AddForce({10, 0, 0}, c.mode);
        EXPECT_NEAR(body->Velocity().x, c.afterCall, 1e-4f);
        Steps(1);
        EXPECT_NEAR(body->Velocity().x, c.afterOneStep, 1e-4f);
        Steps(1);
        EXPECT_NEAR(body->Velocity().x, c.afterTwoSteps, 1e-4f);
        // Each case builds its body in the same place, so the previous one has to be gone at once
        // or the two would overlap.
        engine->DestroyImmediate(&body->gameObject());
    }
}

TEST_F(RigidbodyTest, TorqueAndForceAtAPointTurnTheBody) {
    Physics::SetGravity(Vector3(0));
    Rigidbody* spun = Crate("Spun", {0, 10, 0});
    Rigidbody* hit = Crate("Hit", {5, 10, 0});
    Steps(1);
    spun->AddTorque({0, 1, 0}, ForceMode::VelocityChange);
    // The point is the middle of the cube's +X face, half a unit from its centre.
    hit->AddForceAtPosition({0, 0, 1}, {5.5f, 10, 0}, ForceMode::Impulse);
    EXPECT_NEAR(spun->AngularVelocity().y, 1, 1e-5f);
    // Arm (0.5, 0, 0) x push (0, 0, 1) over a unit cube's inertia of 1/6.
    EXPECT_NEAR(hit->AngularVelocity().y, -3, 1e-4f) << "a push off centre turns the body";
    // Where the push lands does not alter the linear part: an impulse of 1 on a mass of 1 gives a
    // speed of 1, just as a push through the centre would.
    EXPECT_NEAR(hit->Velocity().z, 1, 1e-5f);
    Steps(25);
    // Half a radian is about 28.6 degrees, the unit in which Angle answers.
    EXPECT_NEAR(Angle(spun->transform().Rotation(), IdentityRotation()), 28.6f, 1.0f)
        << "half a second at one radian per second, less a little angular drag";
}

// Each body gets the same push and spin on all three axes, so every frozen axis is put to the test
// and every free one has a reason to change. Gravity stays on, so a frozen Y has to hold against
// that too.
TEST_F(RigidbodyTest, ConstraintsFreezeAxes) {
    struct Case {
        std::uint32_t constraints;
        Vector3 moves;  // which position axes may change (1) or must not (0)
        Vector3 turns;  // which world axes it may spin about
    };
    using C = RigidbodyConstraints;
    const Case cases[] = {
        {C::None, {1, 1, 1}, {1, 1, 1}},
        {C::FreezePositionY, {1, 0, 1}, {1, 1, 1}},
        {C::FreezePositionX | C::FreezePositionZ, {0, 1, 0}, {1, 1, 1}},
        {C::FreezeRotationX | C::FreezeRotationZ, {1, 1, 1}, {0, 1, 0}},
        {C::FreezePositionY | C::FreezeRotationX | C::FreezeRotationZ, {1, 0, 1}, {0, 1, 0}},
        {C::FreezeAll, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.constraints);
        Rigidbody* body = Crate("Body", {0, 10, 0});
        body->SetConstraints(c.constraints);
        Steps(1);
        body->AddForce({1, 1, 1}, ForceMode::VelocityChange);
        body->AddTorque({1, 1, 1}, ForceMode::VelocityChange);
        Steps(10);
        const Vector3 moved = body->transform().Position() - Vector3(0, 10, 0);
        const Vector3 spin = body->AngularVelocity();
        for (int axis = 0; axis < 3; ++axis) {
            // A frozen axis must not drift at all, hence the exact zero; a free one just has to
            // have moved.
            if (c.moves[axis] == 0)
                EXPECT_EQ(moved[axis], 0.0f) << "position axis " << axis;
            else
                EXPECT_NE(moved[axis], 0.0f) << "position axis " << axis;
            if (c.turns[axis] == 0)
                EXPECT_EQ(spin[axis], 0.0f) << "rotation axis " << axis;
            else
                EXPECT_GT(std::fabs(spin[axis]), 0.5f) << "rotation axis " << axis;
        }
        engine->DestroyImmediate(&body->gameObject());
    }
}

TEST_F(RigidbodyTest, DragDividesVelocityEachStep) {
    Physics::SetGravity(Vector3(0));
    for (const float drag : {0.0f, 1.0f, 999.0f}) {
        SCOPED_TRACE(drag);
        Rigidbody* body = Crate("Body", {0, 10, 0});
        body->SetDrag(drag);
        body->SetAngularDrag(drag);
        body->SetVelocity({4, 0, 0});
        body->SetAngularVelocity({0, 4, 0});
        Steps(1);
        EXPECT_NEAR(body->Velocity().x, 4 / (1 + kStep * drag), 1e-4f);
        EXPECT_NEAR(body->AngularVelocity().y, 4 / (1 + kStep * drag), 1e-3f);
        engine->DestroyImmediate(&body->gameObject());
    }
}

TEST_F(RigidbodyTest, GravityCanBeTurnedOffPerBody) {
    Rigidbody* floating = Crate("Floating", {0, 5, 0});
    floating->SetUseGravity(false);
    Rigidbody* falling = Crate("Falling", {3, 5, 0});
    Steps(25);
    EXPECT_EQ(floating->transform().Position().y, 5.0f);
    // The closed formula for half a second gives 5 - 1.23 = 3.77. Stepping does not match it
    // exactly: updating velocity before position would fall 1.28 in 25 steps, and the tolerance of
    // 0.05 just covers that gap.
    EXPECT_NEAR(falling->transform().Position().y, 5 - 0.5f * 9.81f * 0.25f, 0.05f);
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsADynamicBody) {
    Floor();
    Rigidbody* crate = Crate("Crate", {0, 0.5f, 0});
    Steps(150);
    // An assertion that stops the test, because the rest is about a Transform change reaching a
    // body that sleeps.
    ASSERT_TRUE(crate->IsSleeping());
    crate->transform().SetPosition({4, 3, 0});
    Steps(1);
    EXPECT_NEAR(crate->Position().x, 4, 1e-5f);
    EXPECT_FALSE(crate->IsSleeping());
    Steps(150);
    // The teleport gives no sideways speed: the crate drops from y = 3 straight down and rests at
    // the new x.
    EXPECT_NEAR(crate->transform().Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(crate->transform().Position().x, 4, 0.02f);
}

TEST_F(RigidbodyTest, SleepsAtRestAndWakesWhenAsked) {
    Floor();
    Rigidbody* crate = Crate("Crate", {0, 0.5f, 0});
    Steps(150);
    EXPECT_TRUE(crate->IsSleeping());
    crate->WakeUp();
    // Waking takes effect in the call itself, without a step.
    EXPECT_FALSE(crate->IsSleeping());
    crate->SetVelocity({0, 2, 0});
    Steps(5);
    // Going up at 2 for 0.1 seconds against gravity lifts the crate by about 0.15, to roughly
    // 0.65.
    EXPECT_GT(crate->transform().Position().y, 0.6f);
}

TEST_F(RigidbodyTest, CollidersOnChildrenFormOneBody) {
    // A ladder: two rails and a rung on child objects of one body.
    Floor();
    // Box takes world positions even when given a parent. The rails are 3 long with centres at y =
    // 2, so they end at 0.5, and the ladder drops by that half unit to 1.5.
    GameObject* ladder = Create("Ladder");
    ladder->transform().SetPosition({0, 2, 0});
    Box("RailLeft", {-0.5f, 2, 0}, {0.1f, 3, 0.1f}, ladder);
    Box("RailRight", {0.5f, 2, 0}, {0.1f, 3, 0.1f}, ladder);
    Box("Rung", {0, 2.5f, 0}, {1, 0.1f, 0.1f}, ladder);
    // Added after the children, so the body has to take in colliders that already exist below it.
    auto* body = ladder->AddComponent<Rigidbody>();
    // Keeps the thin ladder from tipping over, so its height alone shows whether all parts moved
    // as one.
    body->SetConstraints(RigidbodyConstraints::FreezeRotation);
    Steps(100);
    EXPECT_NEAR(ladder->transform().Position().y, 1.5f, 0.02f) << "standing on its rails";
    for (const char* part : {"RailLeft", "RailRight", "Rung"})
        EXPECT_EQ(ladder->Find(part)->GetComponent<Collider>()->AttachedRigidbody(), body) << part;
}

TEST_F(RigidbodyTest, CollidersLeftByTheirBodyBecomeStatic) {
    Floor();
    Rigidbody* base = Crate("Base", {0, 0.5f, 0});
    Steps(50);
    // Destroys the Rigidbody component and not its object: the box stays, now static with its top
    // at y = 1, so a unit crate dropped on it rests with its centre at 1.5.
    engine->DestroyImmediate(base);
    Rigidbody* top = Crate("Top", {0, 3, 0});
    Steps(150);
    EXPECT_NEAR(top->transform().Position().y, 1.5f, 0.02f) << "rests on the static box";
    EXPECT_EQ(top->gameObject().GetComponent<Collider>()->AttachedRigidbody(), top);
}

}  // namespace
}  // namespace PhysicsTests
