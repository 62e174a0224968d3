// Fingers and the mouse: their lifetime in the finger list, multi-touch, and
// how a lift is told apart as a tap, a swipe or the end of a plain drag.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "platform/input/InputFixture.hpp"

namespace InputTests {
namespace {

TEST_F(InputTest, FingerIsListedFromItsTouchThroughTheFrameItLifts) {
    Input::PointerDown(7, {100, 200});
    Frame();
    ASSERT_EQ(Input::Fingers().size(), 1u);
    const Finger touched = Input::Fingers()[0];
    EXPECT_EQ(touched.id, 7);
    EXPECT_TRUE(touched.down);
    EXPECT_EQ(touched.ScreenDelta(), Vector2(0, 0));

    Input::PointerMove(7, {130, 160});
    Frame();
    const Finger moved = Input::Fingers()[0];
    EXPECT_FALSE(moved.down);
    EXPECT_EQ(moved.lastScreenPosition, Vector2(100, 200));
    EXPECT_EQ(moved.ScreenDelta(), Vector2(30, -40));

    Frame();
    EXPECT_EQ(Input::Fingers()[0].ScreenDelta(), Vector2(0, 0)) << "held still: no movement";

    Input::PointerUp(7, {150, 160});
    Frame();
    ASSERT_EQ(Input::Fingers().size(), 1u);
    EXPECT_TRUE(Input::Fingers()[0].up);
    EXPECT_EQ(Input::Fingers()[0].SwipeScreenDelta(), Vector2(50, -40));
    Frame();
    EXPECT_TRUE(Input::Fingers().empty());
}

TEST_F(InputTest, UnknownPointersAreIgnored) {
    Input::PointerMove(4, {1, 1});
    Input::PointerUp(5, {1, 1});
    Frame();
    EXPECT_TRUE(Input::Fingers().empty());
}

TEST_F(InputTest, WithMultiTouchOffOnlyTheFirstPointerCounts) {
    Input::SetMultiTouchEnabled(false);
    Input::PointerDown(Input::MouseId, {100, 100});
    Input::PointerDown(2, {500, 500});
    Frame();
    Input::PointerMove(2, {600, 600});
    Input::PointerUp(2, {600, 600});  // the ignored finger's lift ends nothing
    Frame();
    ASSERT_EQ(Input::Fingers().size(), 1u);
    EXPECT_EQ(Input::Fingers()[0].id, Input::MouseId);
    EXPECT_FALSE(Input::Fingers()[0].up);

    // Once the first lifts, the next touch counts again.
    Input::PointerUp(Input::MouseId, {100, 100});
    Frame();
    Input::PointerDown(2, {300, 300});
    Frame();
    ASSERT_EQ(Input::Fingers().size(), 1u);
    EXPECT_EQ(Input::Fingers()[0].id, 2);
}

TEST_F(InputTest, WithMultiTouchOnEveryFingerCounts) {
    Input::PointerDown(1, {100, 100});
    Input::PointerDown(2, {500, 500});
    Frame();
    EXPECT_EQ(Input::Fingers().size(), 2u);
}

TEST_F(InputTest, SameIdTouchingAgainInTheFrameItLiftedIsANewFinger) {
    Input::PointerDown(1, {100, 100});
    Frame();
    Input::PointerUp(1, {100, 100});
    Input::PointerDown(1, {900, 900});
    Frame();
    ASSERT_EQ(Input::Fingers().size(), 2u);
    EXPECT_TRUE(Input::Fingers()[0].up);
    EXPECT_TRUE(Input::Fingers()[1].down);
    Frame();
    ASSERT_EQ(Input::Fingers().size(), 1u);
    EXPECT_EQ(Input::Fingers()[0].screenPosition, Vector2(900, 900));
}

TEST_F(InputTest, FingersRememberWhetherTheyStartedOverTheUserInterface) {
    Input::SetUiHitTest([](const Vector2& p) { return p.y > 2000; });
    Input::PointerDown(1, {500, 2100});
    Input::PointerDown(2, {500, 100});
    Frame();
    Input::PointerMove(1, {500, 100});  // leaving the button changes nothing
    Frame();
    EXPECT_TRUE(Input::Fingers()[0].startedOverUi);
    EXPECT_FALSE(Input::Fingers()[1].startedOverUi);
}

// A lift within 0.25 s (15 frames at 60 per second) is a tap when the finger
// never strayed 54 pixels from its start, a swipe when it ends at least that
// far from there; anything slower is a drag that ends with neither.
struct GestureCase {
    const char* name;
    int heldFrames;              // frames between the touch and the lift
    std::vector<Vector2> moves;  // offsets from the start, one per frame while held
    Vector2 liftAt;              // offset where it lifts
    bool tap;
    bool swipe;
};

void PrintTo(const GestureCase& c, std::ostream* os) {
    *os << c.name;
}

class GestureTest : public InputTest, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(GestureTest, LiftIsClassified) {
    const GestureCase& c = GetParam();
    const Vector2 start(400, 900);
    std::vector<std::string> notified;
    InputState& input = Input::Current();
    input.OnFingerDown +=
        Listener<const Finger&>(this, "down", [&](const Finger&) { notified.push_back("down"); });
    input.OnFingerUp +=
        Listener<const Finger&>(this, "up", [&](const Finger&) { notified.push_back("up"); });
    input.OnFingerTap +=
        Listener<const Finger&>(this, "tap", [&](const Finger&) { notified.push_back("tap"); });
    input.OnFingerSwipe +=
        Listener<const Finger&>(this, "swipe", [&](const Finger&) { notified.push_back("swipe"); });

    Input::PointerDown(1, start);
    for (int frame = 0; frame < c.heldFrames; ++frame) {
        Frame();
        if (frame < static_cast<int>(c.moves.size())) Input::PointerMove(1, start + c.moves[frame]);
    }
    Input::PointerUp(1, start + c.liftAt);
    Frame();

    ASSERT_EQ(Input::Fingers().size(), 1u);
    EXPECT_EQ(Input::Fingers()[0].tap, c.tap);
    EXPECT_EQ(Input::Fingers()[0].swipe, c.swipe);
    std::vector<std::string> expected{"down", "up"};
    if (c.tap) expected.push_back("tap");
    if (c.swipe) expected.push_back("swipe");
    EXPECT_EQ(notified, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, GestureTest,
    ::testing::Values(
        GestureCase{"TouchAndLiftBetweenFrames", 0, {}, {0, 0}, true, false},
        GestureCase{"QuickWithAJitter", 5, {{10, 5}, {20, -10}}, {15, 0}, true, false},
        GestureCase{"QuickUpToTheTapLimit", 15, {}, {0, 0}, true, false},
        GestureCase{"HeldTooLongForATap", 16, {}, {0, 0}, false, false},
        GestureCase{"QuickAndFar", 4, {{0, 40}, {0, 90}}, {0, 120}, false, true},
        GestureCase{"QuickExactlyTheSwipeDistance", 2, {}, {-54, 0}, false, true},
        GestureCase{"QuickOutAndBackIsNeither", 4, {{80, 0}, {40, 0}}, {0, 0}, false, false},
        GestureCase{
            "SlowFarDragIsNeither", 40, {{50, 0}, {150, 0}, {300, 0}}, {300, 0}, false, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(InputTest, SwipeDistanceFollowsTheScreenSize) {
    Screen::SetSize(540, 1170);  // half the pixels: 27-pixel swipes
    Input::PointerDown(1, {100, 100});
    Input::PointerUp(1, {100, 130});
    Frame();
    EXPECT_TRUE(Input::Fingers()[0].swipe);
}

}  // namespace
}  // namespace InputTests
