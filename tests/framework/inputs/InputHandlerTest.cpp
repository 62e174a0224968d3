// Gesture events from the touch notifications: what is raised, with which
// positions, in which order, and for which fingers.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "framework/inputs/InputHandler.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Screen.hpp"
#include "support/EngineFixture.hpp"

namespace InputsTests {
namespace {

using namespace Platform;
using Vantoril::Inputs::InputHandler;

// The general format drops trailing zeros, so 100.0 prints as 100 and the expected texts stay
// short.
std::string Point(const Vector2& v) {
    return fmt::format("({:g},{:g})", v.x, v.y);
}

// A handler whose every event is written down as text.
class InputHandlerTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        // Screen settings are static, so they are reset before the engine is set up and again
        // after it is torn down, and no test passes its settings on to the next.
        Screen::Reset();
        EngineTest::SetUp();
        handler = Create("Gestures")->AddComponent<InputHandler>();
        handler->OnFingerDownEvent += Listener<Vector2>(
            this, "down", [this](Vector2 p) { events.push_back("down " + Point(p)); });
        handler->OnFingerUpEvent += Listener<Vector2>(
            this, "up", [this](Vector2 p) { events.push_back("up " + Point(p)); });
        handler->OnTapEvent += Listener<Vector2>(
            this, "tap", [this](Vector2 p) { events.push_back("tap " + Point(p)); });
        handler->OnSwipeEvent += Listener<Vector2, Vector2, Vector2>(
            this, "swipe", [this](Vector2 start, Vector2 now, Vector2 delta) {
                events.push_back("swipe " + Point(start) + Point(now) + Point(delta));
            });
        handler->OnDragEvent += Listener<Vector2, Vector2, Vector2>(
            this, "drag", [this](Vector2 last, Vector2 now, Vector2 delta) {
                events.push_back("drag " + Point(last) + Point(now) + Point(delta));
            });
        StepFrames(1);  // started
    }
    void TearDown() override {
        EngineTest::TearDown();
        Screen::Reset();
    }
    // The events of one more frame.
    std::vector<std::string> Frame() {
        // Clearing first means the result holds the events of this one frame only; anything raised
        // by stepping frames directly is dropped here as well.
        events.clear();
        StepFrames(1);
        return events;
    }
    using Events = std::vector<std::string>;

    InputHandler* handler = nullptr;
    Events events;
};

TEST_F(InputHandlerTest, TouchAndLiftBetweenFramesAreReportedOnceInOrder) {
    // Both notifications arrive before a frame runs, so a handler that only looked at the fingers
    // still down would miss the touch. The second, empty frame shows nothing is repeated.
    Input::PointerDown(1, {100, 200});
    Input::PointerUp(1, {100, 200});
    EXPECT_EQ(Frame(), (Events{"down (100,200)", "up (100,200)", "tap (100,200)"}));
    EXPECT_EQ(Frame(), Events{});
}

TEST_F(InputHandlerTest, FingerHeldStillRaisesNoDrag) {
    Input::PointerDown(1, {100, 200});
    EXPECT_EQ(Frame(), (Events{"down (100,200)"}));
    EXPECT_EQ(Frame(), Events{});
    EXPECT_EQ(Frame(), Events{});
}

TEST_F(InputHandlerTest, SlowDragRaisesOneDragPerMovingFrameAndEndsWithoutAGesture) {
    Input::PointerDown(1, {100, 200});
    Frame();
    Input::PointerMove(1, {110, 200});
    EXPECT_EQ(Frame(), (Events{"drag (100,200)(110,200)(10,0)"}));
    // A drag counts from the last reported position, not from the start of the touch: the first
    // step ended at (110,200), so this one gives a delta of (0,30).
    Input::PointerMove(1, {110, 230});
    EXPECT_EQ(Frame(), (Events{"drag (110,200)(110,230)(0,30)"}));
    StepFrames(30);  // held long past a tap
    // The move of 190 comes in the same frame as the lift, and the lift wins, so it is not
    // reported as a drag.
    Input::PointerMove(1, {300, 230});
    Input::PointerUp(1, {300, 230});
    EXPECT_EQ(Frame(), (Events{"up (300,230)"})) << "the lift ends the drag: no drag, tap or swipe";
}

TEST_F(InputHandlerTest, QuickFlickIsASwipeFromWhereItStarted) {
    Input::PointerDown(1, {500, 500});
    Frame();
    Input::PointerMove(1, {500, 560});
    EXPECT_EQ(Frame(), (Events{"drag (500,500)(500,560)(0,60)"}));
    // Unlike a drag, a swipe spans the whole touch: it starts at (500,500) although a drag up to y
    // 560 was already reported, so the delta is 200 and not 140.
    Input::PointerUp(1, {500, 700});
    EXPECT_EQ(Frame(), (Events{"up (500,700)", "swipe (500,500)(500,700)(0,200)"}));
}

TEST_F(InputHandlerTest, TouchOverTheUserInterfaceRaisesNothing) {
    // Points above y 2000 count as user interface. The touch starts there and then leaves it, but
    // what counts is where it began, so the move and the lift stay silent too.
    Input::SetUiHitTest([](const Vector2& p) { return p.y > 2000; });
    Input::PointerDown(1, {500, 2100});
    Frame();
    Input::PointerMove(1, {500, 1500});
    EXPECT_EQ(Frame(), Events{});
    Input::PointerUp(1, {500, 1500});
    EXPECT_EQ(Frame(), Events{});
}

TEST_F(InputHandlerTest, FilterCanLetTouchesOverTheUserInterfaceThrough) {
    handler->Use().ignoreStartedOverUi = false;
    Input::SetUiHitTest([](const Vector2&) { return true; });
    Input::PointerDown(1, {5, 5});
    EXPECT_EQ(Frame(), (Events{"down (5,5)"}));
}

TEST_F(InputHandlerTest, RejectedFingerIsNotReportedWithAnotherFingersPosition) {
    // The handler switched multi-touch off when it was created, so it has to be turned on again
    // for a second finger to get through.
    Input::SetMultiTouchEnabled(true);
    Input::SetUiHitTest([](const Vector2& p) { return p.y > 2000; });
    Input::PointerDown(1, {100, 100});
    Frame();
    Input::PointerDown(2, {500, 2100});  // onto a button while the first is held
    // Finger 2 is gone before the frame runs, while finger 1 is still held. If the lift were
    // matched to the wrong finger, an "up" or "tap" at a position of finger 1 would show here.
    Input::PointerUp(2, {500, 2100});
    EXPECT_EQ(Frame(), Events{});
}

// Set-up has already created the handler, so reading the flag is enough.
TEST_F(InputHandlerTest, SwitchesMultiTouchOffWhenCreated) {
    EXPECT_FALSE(Input::MultiTouchEnabled());
}

TEST_F(InputHandlerTest, DisabledHandlerHearsNothingAndComesBackWithoutAStaleDrag) {
    Input::PointerDown(1, {100, 100});
    Frame();
    handler->SetEnabled(false);
    // This lift goes unheard. Finger 1 must therefore be forgotten, or the handler would still
    // think it held at (100,100) once it is enabled again.
    Input::PointerUp(1, {100, 100});
    Frame();
    Input::PointerDown(2, {300, 300});
    EXPECT_EQ(Frame(), Events{});

    handler->SetEnabled(true);
    Input::PointerMove(2, {320, 300});  // its touch was never heard: no drag
    EXPECT_EQ(Frame(), Events{});
    Input::PointerUp(2, {320, 300});
    // A fresh touch after the pause is tracked as usual, so being disabled leaves no lasting
    // effect.
    Input::PointerDown(3, {400, 400});
    Frame();
    Input::PointerMove(3, {400, 410});
    EXPECT_EQ(Frame(), (Events{"drag (400,400)(400,410)(0,10)"}));
}

TEST_F(InputHandlerTest, MouseCountsAsAFinger) {
    Input::PointerDown(Input::MouseId, {10, 20});
    Input::PointerUp(Input::MouseId, {10, 20});
    EXPECT_EQ(Frame(), (Events{"down (10,20)", "up (10,20)", "tap (10,20)"}));
}

}  // namespace
}  // namespace InputsTests
