// Ropes: what they tie pulls along, slack ropes do not, lengths and points.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PhysicsFixture.hpp"
#include "platform/physics/Rope.hpp"

namespace PhysicsTests {
namespace {

// A is kinematic and moved by hand; B is dynamic, so it shifts along the floor when the rope pulls
// it. Anchors are local to their bodies, which puts the ends at x = 0.5 and x = 2.5.
class RopeTest : public PhysicsTest {
protected:
    // Two 40 kg crates on the floor, centres 3 apart, tied face to face (2 apart).
    void SetUp() override {
        PhysicsTest::SetUp();
        Floor();
        a = Crate("A", {0, 0.5f, 0}, 40);
        b = Crate("B", {3, 0.5f, 0}, 40);
        a->SetKinematic(true);
        rope = Create("Rope")->AddComponent<Rope>();
        rope->attachments = {{a, {0.5f, 0, 0}}, {b, {-0.5f, 0, 0}}};
        rope->segments = 10;
    }
    // Moves A by perStep before each step, so the rope meets a steady pull and not one long jump.
    void DragA(const Vector3& perStep, int steps) {
        for (int i = 0; i < steps; ++i) {
            a->MovePosition(a->Position() + perStep);
            Steps(1);
        }
    }
    Rigidbody* a = nullptr;
    Rigidbody* b = nullptr;
    Rope* rope = nullptr;
};

TEST_F(RopeTest, ATautRopeDragsOneBodyWithTheOther) {
    Steps(10);
    ASSERT_TRUE(rope->IsSimulated());
    // No restLength was set, so the rope takes the distance between its anchors, 2, as its own.
    EXPECT_NEAR(rope->RestLength(), 2.0f, 1e-4f);
    // A goes from 0 to -3, and B must follow by the same three units, from 3 to 0.
    DragA({-0.03f, 0, 0}, 100);  // 1.5 units per second away from B
    EXPECT_NEAR(b->transform().Position().x, 0.0f, 0.1f) << "followed three units";
    EXPECT_NEAR(a->transform().Position().x - b->transform().Position().x, -3.0f, 0.1f);
    EXPECT_NEAR(rope->CurrentLength(), rope->RestLength(), 0.1f) << "barely stretched";
}

TEST_F(RopeTest, ASlackRopePullsOnlyOnceItIsTaut) {
    // Set before the first step, so the rope is built with twice the length of the gap and has 2
    // units of slack.
    rope->restLength = 4;
    Steps(60);
    EXPECT_NEAR(rope->RestLength(), 4.0f, 1e-4f);
    const auto points = rope->Points();
    ASSERT_EQ(points.size(), 11u);
    // Index 5 is the middle one of 11 points.
    EXPECT_LT(points[5].y, 0.3f) << "the middle sags to the floor "
                                 << testing::PrintToString(points);
    DragA({-0.03f, 0, 0}, 50);  // 1.5 units: still slack
    EXPECT_NEAR(b->transform().Position().x, 3.0f, 0.01f);
    DragA({-0.03f, 0, 0}, 100);  // three more: taut for the last 2.5
    // A has moved 4.5 in all and the slack took up 2, so B is drawn about 2.5, from 3 to near 0.5.
    EXPECT_LT(b->transform().Position().x, 1.0f);
}

TEST_F(RopeTest, PointsRunFromEndToEnd) {
    Steps(1);
    const auto points = rope->Points();
    ASSERT_EQ(points.size(), 11u) << "segments + 1";
    EXPECT_NEAR(glm::length(points.front() - Vector3(0.5f, 0.5f, 0)), 0, 0.05f);
    EXPECT_NEAR(glm::length(points.back() - Vector3(2.5f, 0.5f, 0)), 0, 0.05f);
}

TEST_F(RopeTest, ARopeThroughThreeBodiesTiesEachSpan) {
    Rigidbody* c = Crate("C", {6, 0.5f, 0}, 40);
    rope->attachments = {{a, {0.5f, 0, 0}}, {b, {0, 0, 0}}, {c, {-0.5f, 0, 0}}};
    Steps(2);
    // The rest length is the sum of the spans: 0.5 to 3 and 3 to 5.5, each 2.5.
    EXPECT_NEAR(rope->RestLength(), 5.0f, 1e-4f);
    DragA({-0.03f, 0, 0}, 100);
    EXPECT_NEAR(c->transform().Position().x, 3.0f, 0.15f) << "pulled through B";
}

TEST_F(RopeTest, ARopeOutlivesABodyItTies) {
    Steps(5);
    // The whole object goes, but the rope has to carry on with one end loose.
    engine->DestroyImmediate(&b->gameObject());
    DragA({-0.03f, 0, 0}, 50);
    ASSERT_TRUE(rope->IsSimulated());
    const auto points = rope->Points();
    // A has moved, so the expected end is worked out from where it is now.
    EXPECT_NEAR(glm::length(points.front() - (a->Position() + Vector3(0.5f, 0, 0))), 0, 0.05f)
        << "still tied to A";
    EXPECT_LT(points.back().y, 0.3f) << "the free end lies on the floor";
}

TEST_F(RopeTest, ARopeNeedsTwoEnds) {
    rope->attachments.resize(1);
    Steps(2);
    EXPECT_FALSE(rope->IsSimulated());
    EXPECT_EQ(rope->RestLength(), 0.0f);
    // ElementsAre matches the whole list, so two steps must still give a single warning.
    EXPECT_THAT(log.Texts(LogLevel::Warning),
                testing::ElementsAre("Rope (Rope) needs two attachments or more to be simulated"));
}

}  // namespace
}  // namespace PhysicsTests
