/*
 * Two things are checked here: the body, collider and model values a grabbable crate takes on in
 * each state, and how being held spreads through ropes. The first part puts one floating crate
 * through a single state change and compares it with a table row. The second part ties crates
 * together, grabs one and expects the others to follow, since crates that share a Rope are held
 * and freed together. For that to work, a rope has to list its bodies and each crate has to be
 * given its ropes through SetRope.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PlayerSceneFixture.hpp"
#include "platform/physics/Rope.hpp"

namespace GameViewsTests {
namespace {

struct StateCase {
    const char* name;
    std::function<void(CanBeGrabbedObject&)> enter;
    bool kinematic;
    bool colliderOn;
    float friction;
    float drag;
    float angularDrag;
    float mass;
    std::uint32_t constraints;
    bool highlight;
    bool locked;
    bool pushedUp;  // the upright forces act
};

// A crate floating without gravity, one anchor pushing it up, so that only
// the upright forces can move it.
class PropStateTest : public PlayerSceneTest, public ::testing::WithParamInterface<StateCase> {
protected:
    CanBeGrabbedObject* Prop() {
        GameObject* o = Create("Crate");
        o->transform().SetPosition({0, 5, 0});
        o->AddComponent<BoxCollider>();
        o->AddComponent<Rigidbody>()->SetUseGravity(false);
        auto* prop = o->AddComponent<CanBeGrabbedObject>();
        prop->normalModel = Create("Normal", o);
        prop->lockedModel = Create("Locked", o);
        prop->canGrabParticle = Create("Highlight", o);
        // The two frictions differ so that the friction column shows which one a state applied: 1
        // for maxFriction, 0 for noFriction.
        prop->noFriction = 0;
        prop->maxFriction = 1;
        prop->force = 4000;
        GameObject* anchor = Create("Anchor", o);
        anchor->transform().SetEulerAngles({-90, 0, 0});  // forward up
        prop->upRightForceAnchors = {anchor};
        prop->Initialize();
        return prop;
    }
};

TEST_P(PropStateTest, EntersEveryValueOfItsState) {
    const StateCase& c = GetParam();
    CanBeGrabbedObject* prop = Prop();
    // One frame runs before the state change. The "Free" row changes nothing, so it checks what
    // Initialize() and plain stepping leave behind.
    StepFrames(1, kStep);

    c.enter(*prop);
    Seconds(0.2f);

    const Rigidbody& body = *prop->Rigid();
    EXPECT_EQ(body.IsKinematic(), c.kinematic);
    EXPECT_EQ(prop->Col()->Enabled(), c.colliderOn);
    EXPECT_FLOAT_EQ(prop->Col()->friction, c.friction);
    EXPECT_FLOAT_EQ(body.Drag(), c.drag);
    EXPECT_FLOAT_EQ(body.AngularDrag(), c.angularDrag);
    EXPECT_FLOAT_EQ(body.Mass(), c.mass);
    EXPECT_EQ(body.Constraints(), c.constraints);
    EXPECT_EQ(prop->canGrabParticle->ActiveSelf(), c.highlight);
    EXPECT_EQ(prop->lockedModel->ActiveSelf(), c.locked);
    EXPECT_EQ(prop->normalModel->ActiveSelf(), !c.locked);
    // The crate starts at y = 5 without gravity, so rising past 5.01 means the anchor's force
    // acted. Rows with false demand that it did not.
    EXPECT_EQ(prop->transform().Position().y > 5.01f, c.pushedUp);
}

// "FreeAgain" repeats the values of "Free", so a release has to undo everything a grab changed.
// "Carried" and "CarriedOnRope" differ only in the kinematic flag and the constraints.
INSTANTIATE_TEST_SUITE_P(
    States, PropStateTest,
    ::testing::Values(StateCase{"Free", [](CanBeGrabbedObject&) {}, false, true, 1, 0, 999, 40, 0,
                                true, false, true},
                      StateCase{"Held", [](CanBeGrabbedObject& p) { p.SetPlayerGrabbed(); }, false,
                                true, 0, 0, 0.05f, 10, 0, false, false, false},
                      StateCase{"FreeAgain",
                                [](CanBeGrabbedObject& p) {
                                    p.SetPlayerGrabbed();
                                    p.SetPlayerRelease();
                                },
                                false, true, 1, 0, 999, 40, 0, true, false, true},
                      StateCase{"Carried", [](CanBeGrabbedObject& p) { p.SetEnemyGrabbed(); }, true,
                                false, 0, 0, 999, 10, 0, true, false, false},
                      StateCase{"CarriedOnRope",
                                [](CanBeGrabbedObject& p) { p.SetEnemyGrabbedRope(); }, false,
                                false, 0, 0, 999, 10, 84, true, false, false},
                      StateCase{"Fixed", [](CanBeGrabbedObject& p) { p.SetKinematic(); }, true,
                                true, 1, 999, 999, 40, 0, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The "Fixed" row hides the normal model in favour of the locked one. This test assigns only a
// normal model, which has to stay visible.
TEST_F(PlayerSceneTest, PropWithoutALockedLookKeepsItsNormalOneWhenFixed) {
    CanBeGrabbedObject* prop = Crate("Crate", 0, 0);
    prop->normalModel = Create("Normal", &prop->gameObject());
    prop->SetKinematic();
    EXPECT_TRUE(prop->normalModel->ActiveSelf());
    EXPECT_TRUE(prop->Rigid()->IsKinematic());
}

// Three crates A, B, C in a line; ropes tie A to B and B to C.
class TiedPropsTest : public PlayerSceneTest, public ::testing::WithParamInterface<int> {
protected:
    // The crates come first because Tie() reads their bodies. B gets both ropes and is the only
    // link between A and C.
    void SetUp() override {
        PlayerSceneTest::SetUp();
        Floor();
        props = {Crate("A", 0, 0), Crate("B", 2, 0), Crate("C", 4, 0)};
        Rope* ab = Tie(*props[0], *props[1]);
        Rope* bc = Tie(*props[1], *props[2]);
        props[0]->SetRope({ab});
        props[1]->SetRope({ab, bc});
        props[2]->SetRope({bc});
        StepFrames(1, kStep);
    }
    // Fills in the rope's side only; the crates learn of the rope through SetRope.
    Rope* Tie(CanBeGrabbedObject& a, CanBeGrabbedObject& b) {
        auto* rope = Create("Rope")->AddComponent<Rope>();
        rope->attachments = {{a.Rigid(), {0, 0, 0}}, {b.Rigid(), {0, 0, 0}}};
        return rope;
    }
    std::vector<CanBeGrabbedObject*> props;
};

TEST_P(TiedPropsTest, GrabbingAnyLinkHoldsTheChainAndReleasingAnyFreesIt) {
    const int grabbedOne = GetParam();
    props[grabbedOne]->SetPlayerGrabbed();
    for (CanBeGrabbedObject* p : props) {
        EXPECT_TRUE(p->Grabbed()) << p->gameObject().Name();
        EXPECT_FLOAT_EQ(p->Col()->friction, p->noFriction) << p->gameObject().Name();
        EXPECT_FLOAT_EQ(p->Rigid()->Mass(), CanBeGrabbedObject::kHeldMass);
    }

    // Releases a different crate from the one grabbed: grabbing 2 releases (2 + 1) % 3 = 0. The
    // release therefore has to travel along the ropes too.
    props[(grabbedOne + 1) % 3]->SetPlayerRelease();
    for (CanBeGrabbedObject* p : props) {
        EXPECT_FALSE(p->Grabbed()) << p->gameObject().Name();
        EXPECT_FLOAT_EQ(p->Rigid()->Mass(), CanBeGrabbedObject::kFreeMass);
    }
}

// 0 and 2 are the ends of the chain, where the grab has to cross two ropes to reach the far crate;
// 1 is the middle.
INSTANTIATE_TEST_SUITE_P(Links, TiedPropsTest, ::testing::Values(0, 1, 2));

TEST_F(PlayerSceneTest, PlayerGrabbingOneTiedCrateHoldsBothAndLetsBothGo) {
    Player2* player = Level(0, {0, 0, 0}, 90);
    CanBeGrabbedObject* near = Crate("Near", 1.6f, 0);
    CanBeGrabbedObject* far = Crate("Far", 4, 0);
    auto* rope = Create("Rope")->AddComponent<Rope>();
    rope->attachments = {{near->Rigid(), {0, 0, 0}}, {far->Rigid(), {0, 0, 0}}};
    near->SetRope({rope});
    far->SetRope({rope});

    // The test never calls SetPlayerGrabbed here: the player takes hold of the near crate by
    // itself within this time. The rest means nothing without that hold, hence the ASSERT.
    Seconds(0.6f);
    ASSERT_EQ(player->Grabbed(), near);
    EXPECT_TRUE(far->Grabbed());

    // The hold ends through input as well: the stick is pushed and then let go.
    Stick({-1, 0});
    Seconds(0.3f);
    Release();
    Seconds(0.1f);
    EXPECT_FALSE(near->Grabbed());
    EXPECT_FALSE(far->Grabbed());
}

}  // namespace
}  // namespace GameViewsTests
