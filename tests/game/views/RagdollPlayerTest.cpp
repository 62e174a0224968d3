// The ragdoll player: the joystick walks the figure, standing still beside a
// prop reaches for it, the hands take hold on contact, walking drags it and
// the first stop after moving lets go.
#include <gtest/gtest.h>

#include "RagdollSceneFixture.hpp"
#include "game/views/PlayerTrigger.hpp"

namespace GameViewsTests {
namespace {

class RagdollPlayerTest : public RagdollSceneTest {
protected:
    // Frames until the figure reaches, at most `limit`; -1 when it never does.
    int FramesUntilReach(int limit) {
        for (int i = 0; i < limit; ++i) {
            if (ragdoll->Reaching()) return i;
            StepFrames(1, kStep);
        }
        return -1;
    }
    Vector3 HipForward() const { return Flat(ragdoll->hip->transform().Forward()); }
};

TEST_F(RagdollPlayerTest, ReachesHalfASecondAfterThePropEnteredTheSensor) {
    // A prop set down in front of a figure standing still.
    RagdollPlayer* player = Figure();
    Seconds(0.3f);
    TallCrate("Crate", 0, 1.0f);
    StepFrames(2, kStep);
    ASSERT_NE(player->TargetObject(), nullptr);
    const int frames = FramesUntilReach(60);
    // Strictly more than 0.5 s: the 25th frame after the entry at the earliest.
    EXPECT_GE(frames, 24);
    EXPECT_LE(frames, 27);
}

TEST_F(RagdollPlayerTest, StoppingBesideAPropThatEnteredLongAgoReachesAtOnce) {
    RagdollPlayer* player = Figure();
    TallCrate("Crate", 1.6f, 1.5f);  // beside the way ahead
    Stick({0, 0.3f});                // a slow walk past it
    Seconds(1.0f);
    ASSERT_NE(player->TargetObject(), nullptr);
    EXPECT_FALSE(ragdoll->Reaching()) << "moving never reaches";
    Stick({0, 0});
    EXPECT_LE(FramesUntilReach(5), 1);
}

TEST_F(RagdollPlayerTest, HandsBumpingIntoAPropWithoutReachingDoNotTakeIt) {
    Figure();
    CanBeGrabbedObject* crate = TallCrate("Crate", 0, 2.0f);
    Stick({0, 0.6f});  // walks into it, arms swinging
    Seconds(1.5f);
    EXPECT_GT(HipPosition().z, 1.2f) << "up against it";
    EXPECT_EQ(ragdoll->Grabbed(), nullptr);
    EXPECT_FALSE(crate->Grabbed());
}

TEST_F(RagdollPlayerTest, OnlyTheFirstPropInTheSensorIsTargeted) {
    RagdollPlayer* player = Figure();
    CanBeGrabbedObject* first = TallCrate("First", 1.2f, 0);
    Seconds(0.1f);
    CanBeGrabbedObject* second = TallCrate("Second", -1.2f, 0);
    Seconds(0.1f);
    EXPECT_EQ(player->TargetObject(), first);
    first->transform().SetPosition({10, 0.75f, 0});
    Seconds(0.1f);
    EXPECT_EQ(player->TargetObject(), nullptr) << "the other one entered while it was taken";
    second->transform().SetPosition({-10, 0.75f, 0});
    Seconds(0.1f);
    second->transform().SetPosition({-1.2f, 0.75f, 0});
    Seconds(0.1f);
    EXPECT_EQ(player->TargetObject(), second);
}

TEST_F(RagdollPlayerTest, GrabsOnContactDragsThePropAndLetsGoAtTheFirstStopAfterMoving) {
    RagdollPlayer* player = Figure();
    CanBeGrabbedObject* crate = TallCrate("Crate", 0, 1.0f);
    CanBeGrabbedObject* other = TallCrate("Other", 6, 0);
    Seconds(1.5f);  // half a second to reach, then the hands touch it
    ASSERT_EQ(ragdoll->Grabbed(), crate);
    EXPECT_TRUE(crate->Grabbed());
    EXPECT_TRUE(player->JustGrabbed());
    HandContact* hands[] = {ragdoll->hand_L->GetComponent<HandContact>(),
                            ragdoll->hand_R->GetComponent<HandContact>()};
    for (HandContact* hand : hands) {
        ASSERT_NE(hand->Joint(), nullptr) << "both hands hold it";
        EXPECT_EQ(hand->Joint()->connectedBody, crate->Rigid());
    }

    // A second grab while holding changes nothing.
    ragdoll->Grab(other);
    EXPECT_EQ(ragdoll->Grabbed(), crate);
    EXPECT_FALSE(other->Grabbed());
    EXPECT_EQ(hands[0]->gameObject().GetComponents<FixedJoint>().size(), 1u);

    // Standing still after the grab keeps holding.
    Seconds(3);
    EXPECT_EQ(ragdoll->Grabbed(), crate);

    // Walking away drags it, facing it: the hip is aimed with the reversed input.
    const float crateStart = crate->transform().Position().z;
    Stick({0, -1});
    Seconds(1.5f);
    EXPECT_EQ(ragdoll->Grabbed(), crate);
    EXPECT_FALSE(player->JustGrabbed());
    EXPECT_LT(crate->transform().Position().z, crateStart - 2.0f) << "dragged along";
    EXPECT_LT(Angle(ragdoll->hip_J->targetRotation, glm::inverse(LookRotation(Vectors::Forward))),
              1.0f);
    EXPECT_LT(Angle(HipForward(), Vectors::Forward), 25.0f) << "facing the prop it pulls";

    // The first stop after moving lets go.
    Stick({0, 0});
    StepFrames(1, kStep);
    EXPECT_EQ(ragdoll->Grabbed(), nullptr);
    EXPECT_FALSE(crate->Grabbed());
    StepFrames(2, kStep);
    for (HandContact* hand : hands) EXPECT_EQ(hand->Joint(), nullptr) << "broken and gone";

    // Let go, the hip is aimed with the input again.
    Stick({0, -1});
    Seconds(1);
    EXPECT_LT(Angle(HipForward(), -Vectors::Forward), 25.0f);
    EXPECT_EQ(ragdoll->Grabbed(), nullptr) << "the prop is behind it now";
}

}  // namespace
}  // namespace GameViewsTests
