// Contacts: one callback when a pair begins, what it carries, the layer
// matrix and friction.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsFixture.hpp"
#include "platform/scene/Layers.hpp"

namespace PhysicsTests {
namespace {

using ::testing::ElementsAre;

using CollisionTest = PhysicsTest;

// Drops, overlaps and slides boxes in small scenes and checks which contacts the world reports, to
// whom and with what data. The fixture's helpers build a scene, Record puts a listener on an
// object and Steps runs the world. Listeners write a line per callback into one shared trace, step
// number first, and keep the collisions they receive in a list of their own. A listener has to be
// attached before the steps it should witness. Tests that loop over cases destroy their objects
// after each one, so that no case disturbs the next.
TEST_F(CollisionTest, ContactIsReportedOnceWhenItBegins) {
    GameObject* floor = Floor();
    Recorder* floorHears = Record(floor);
    // The crate falls 1.5 units, from 2 to its resting height of 0.5, and lands at about 5.4 units
    // per second. The velocity checks below ask for more than 4, which leaves room for stepping
    // error.
    Rigidbody* crate = Crate("Crate", {0, 2, 0});
    Recorder* crateHears = Record(&crate->gameObject());
    Steps(150);
    // The fall takes 0.45 s: the first touch is in step 23 or 24.
    ASSERT_EQ(trace.size(), 2u) << testing::PrintToString(trace);
    // Cuts off the step number before the first space, so the check does not depend on the exact
    // step of landing.
    EXPECT_EQ(trace[0].substr(trace[0].find(' ')), " Floor enter Crate");
    EXPECT_EQ(trace[1].substr(trace[1].find(' ')), " Crate enter Floor");

    const Collision& onCrate = crateHears->collisions.at(0);
    EXPECT_EQ(onCrate.collider, floor->GetComponent<Collider>());
    EXPECT_EQ(onCrate.rigidbody, nullptr);
    EXPECT_EQ(onCrate.gameObject, floor);
    // The velocity is the other side's minus the listener's: 0 - (-5.4) for the crate, and the
    // same with its sign turned for the floor. The normals mirror each other in the same way.
    EXPECT_GT(onCrate.relativeVelocity.y, 4.0f) << "the floor came at the crate from below";
    ASSERT_FALSE(onCrate.contacts.empty());
    for (const ContactPoint& p : onCrate.contacts) {
        EXPECT_NEAR(p.normal.y, 1, 1e-3f) << "from the floor toward the crate";
        EXPECT_NEAR(p.point.y, 0, 0.05f);
        EXPECT_EQ(p.thisCollider, crate->gameObject().GetComponent<Collider>());
        EXPECT_EQ(p.otherCollider, floor->GetComponent<Collider>());
    }
    const Collision& onFloor = floorHears->collisions.at(0);
    EXPECT_EQ(onFloor.rigidbody, crate);
    EXPECT_EQ(onFloor.gameObject, &crate->gameObject());
    EXPECT_LT(onFloor.relativeVelocity.y, -4.0f);
    EXPECT_NEAR(onFloor.contacts.at(0).normal.y, -1, 1e-3f);

    // Lifted off and dropped again: a new contact.
    crate->transform().SetPosition({0, 2, 0});
    Steps(60);
    EXPECT_EQ(trace.size(), 4u);
}

TEST_F(CollisionTest, ContactOnACompoundNamesTheChildCollider) {
    GameObject* floor = Floor();
    GameObject* ladder = Create("Ladder");
    ladder->transform().SetPosition({0, 3, 0});
    GameObject* rail = Box("Rail", {0, 3, 0}, {0.2f, 2, 0.2f}, ladder);
    Box("Top", {0, 4.5f, 0}, {1, 1, 1}, ladder);
    // The rail is only 0.2 wide and 2 tall. Free to tip over, the body could bring Top down on the
    // floor as well; kept upright, it can touch with the rail alone.
    ladder->AddComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeRotation);
    Recorder* floorHears = Record(floor);
    Recorder* railHears = Record(rail);
    Recorder* ladderHears = Record(ladder);
    Steps(100);
    ASSERT_EQ(floorHears->collisions.size(), 1u);
    EXPECT_EQ(floorHears->collisions[0].collider, rail->GetComponent<Collider>());
    EXPECT_EQ(floorHears->collisions[0].gameObject, ladder) << "the body's object";
    // The rail's own object and its body's object both hear it.
    EXPECT_EQ(railHears->collisions.size(), 1u);
    EXPECT_EQ(ladderHears->collisions.size(), 1u);
}

TEST_F(CollisionTest, IgnoredLayersPassThroughEachOther) {
    Layers::Define("PhysicsTestGhost", 26);
    Layers::Define("PhysicsTestFloor", 27);
    const int ghostLayer = Layers::NameToLayer("PhysicsTestGhost");
    const int floorLayer = Layers::NameToLayer("PhysicsTestFloor");
    Physics::IgnoreLayerCollision(ghostLayer, floorLayer);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(floorLayer, ghostLayer)) << "both ways";
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(ghostLayer, ghostLayer));

    GameObject* floor = Floor();
    floor->SetLayer(floorLayer);
    Record(floor);
    Rigidbody* ghost = Crate("Ghost", {0, 1, 0});
    ghost->gameObject().SetLayer(ghostLayer);
    Rigidbody* solid = Crate("Solid", {3, 1, 0});
    // 60 steps are 1.2 s, in which the ghost drops about 7 units. The solid stands 3 units to the
    // side and keeps layer 0, so it shows that the floor still stops others.
    Steps(60);
    EXPECT_LT(ghost->transform().Position().y, -1.0f);
    EXPECT_NEAR(solid->transform().Position().y, 0.5f, 0.02f);
    EXPECT_THAT(trace, ElementsAre(testing::EndsWith("Floor enter Solid")));

    // Ignoring a pair later drops a body already resting on the other.
    Physics::IgnoreLayerCollision(0, floorLayer);
    // In 30 steps a free fall covers about 1.8 units, which takes the solid from 0.5 to well below
    // zero.
    Steps(30);
    EXPECT_LT(solid->transform().Position().y, 0.0f);
    Physics::IgnoreLayerCollision(ghostLayer, floorLayer, false);
    Physics::IgnoreLayerCollision(0, floorLayer, false);
}

TEST_F(CollisionTest, TheMatrixAppliesToTriggersToo) {
    Physics::IgnoreLayerCollision(0, 4);
    GameObject* water = Box("Water", {0, 0, 0}, Vector3(4));
    water->GetComponent<Collider>()->isTrigger = true;
    water->SetLayer(4);
    Record(water);
    Rigidbody* crate = Crate("Crate", {0, 0, 0});
    // Kinematic, so gravity does not carry it out of the water while the layers keep the two
    // apart.
    crate->SetKinematic(true);
    Steps(3);
    EXPECT_TRUE(trace.empty());
    // Nothing moves here. The layer change alone has to bring the pair to life at the next step,
    // the fourth.
    crate->gameObject().SetLayer(1);
    Steps(1);
    EXPECT_THAT(trace, ElementsAre("4 Water trigger-enter Crate"));
}

TEST_F(CollisionTest, WhoseContactsAreReported) {
    struct Case {
        const char* name;
        bool firstBody, firstKinematic, secondBody, secondKinematic;
        bool reported;
    };
    const Case cases[] = {
        {"static and static", false, false, false, false, false},
        {"static and kinematic", false, false, true, true, false},
        {"kinematic and kinematic", true, true, true, true, false},
        {"static and dynamic", false, false, true, false, true},
        {"kinematic and dynamic", true, true, true, false, true},
        {"dynamic and dynamic", true, false, true, false, true},
    };
    // Without gravity the bodies are not pulled together or apart, so a report depends only on the
    // kinds of the two.
    Physics::SetGravity(Vector3(0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trace.clear();
        GameObject* first = Box("First", {0, 0, 0});
        // Centres 0.99 apart leave unit cubes overlapping by 0.01, so they touch from the first
        // step on.
        GameObject* second = Box("Second", {0, 0.99f, 0});
        if (c.firstBody) first->AddComponent<Rigidbody>()->SetKinematic(c.firstKinematic);
        if (c.secondBody) second->AddComponent<Rigidbody>()->SetKinematic(c.secondKinematic);
        // Only the first object listens, so a reported pair adds one line to the trace, not two.
        Record(first);
        Steps(2);
        EXPECT_EQ(trace.size(), c.reported ? 1u : 0u);
        engine->DestroyImmediate(first);
        engine->DestroyImmediate(second);
    }
}

TEST_F(CollisionTest, FrictionComesFromBothColliders) {
    struct Case {
        float crateFriction;
        PhysicsCombine rule;
        float slideAtLeast, slideAtMost;
    };
    // Launched at 4 units per second on a floor of friction 0.6.
    const Case cases[] = {
        {0.0f, PhysicsCombine::Minimum, 3.9f, 10},    // no friction: keeps going
        {0.0f, PhysicsCombine::Average, 2.0f, 3.5f},  // 0.3: v^2 / (2 * 0.3 * g) = 2.7
        {1.0f, PhysicsCombine::Maximum, 0.5f, 1.2f},  // 1.0: 0.8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.rule));
        GameObject* floor = Floor();
        Rigidbody* crate = Crate("Crate", {0, 0.5f, 0});
        auto* box = crate->gameObject().GetComponent<BoxCollider>();
        box->friction = c.crateFriction;
        // Only the crate's rule is set, the floor keeps its own; the expected slides count on the
        // crate's rule deciding for the pair.
        box->frictionCombine = c.rule;
        crate->SetConstraints(RigidbodyConstraints::FreezeRotation);
        // Lets the crate come to rest on the floor first, so that friction acts from the moment of
        // launch.
        Steps(5);
        crate->SetVelocity({4, 0, 0});
        // One second of sliding. At friction 0.3 the crate has then gone about 4 - 1.5 = 2.5 units
        // and still moves; 2.7 is where it would stop. At 1.0 it stops after 0.4 s.
        Steps(50);
        const float slide = crate->transform().Position().x;
        EXPECT_GE(slide, c.slideAtLeast);
        EXPECT_LE(slide, c.slideAtMost);
        engine->DestroyImmediate(floor);
        engine->DestroyImmediate(&crate->gameObject());
    }
}

TEST_F(CollisionTest, PartsOfOneBodyNeverTouch) {
    Physics::SetGravity(Vector3(0));
    GameObject* body = Create("Body");
    Box("A", {0, 0, 0}, Vector3(1), body);
    // Overlaps A by half a unit. As two separate bodies they would be pushed apart at once.
    Box("B", {0, 0.5f, 0}, Vector3(1), body);
    Record(body->Find("A"));
    body->AddComponent<Rigidbody>();
    Steps(3);
    EXPECT_TRUE(trace.empty());
    // Compared exactly, without a tolerance: with gravity off, even the slightest push between the
    // parts would show.
    EXPECT_EQ(body->transform().Position(), Vector3(0)) << "no push from itself";
}

}  // namespace
}  // namespace PhysicsTests
