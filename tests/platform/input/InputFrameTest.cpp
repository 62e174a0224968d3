// Input fed between or during frames is applied at the next frame's input
// phase, and edges (went down, went up, pressed) last exactly that frame.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/input/InputFixture.hpp"

namespace InputTests {
namespace {

// Runs a callback in its Update, and records what it saw.
class Probe : public Component {
public:
    // May be left empty, in which case Update does nothing; a test can so let a probe start before
    // it records.
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

// Follows one key through press, repeat, release and one frame more. Held is a state that lasts
// from down to up, while the two edges belong to a single frame each.
TEST_F(InputTest, KeyEdgesLastOneFrameWhileTheKeyStaysHeld) {
    Input::KeyDown(Key::Space);
    EXPECT_FALSE(Input::GetKey(Key::Space)) << "fed input waits for the next frame";
    Frame();
    EXPECT_TRUE(Input::GetKey(Key::Space));
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));

    Input::KeyDown(Key::Space);  // key repeat from the window adds no edge
    Frame();
    EXPECT_TRUE(Input::GetKey(Key::Space));
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));

    Input::KeyUp(Key::Space);
    Frame();
    EXPECT_FALSE(Input::GetKey(Key::Space));
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(Key::Space));
}

// Down and up are applied in the same frame, so the key is already not held when it is looked at;
// only the edges show that the tap took place.
TEST_F(InputTest, KeyTappedBetweenFramesShowsBothEdges) {
    Input::KeyDown(Key::Return);
    Input::KeyUp(Key::Return);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Return));
    EXPECT_TRUE(Input::GetKeyUp(Key::Return));
    EXPECT_FALSE(Input::GetKey(Key::Return));
}

TEST_F(InputTest, PressedButtonIsSeenForExactlyOneFrameByEveryone) {
    std::vector<bool> seen;
    auto* probe = Create("Probe")->AddComponent<Probe>();
    probe->onUpdate = [&] { seen.push_back(Input::WasPressed("done")); };

    Input::PressButton("done");
    // One entry is recorded per frame, so the single press must give one true followed by two
    // false.
    StepFrames(3);
    EXPECT_EQ(seen, (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(Input::WasPressed("hint"));
}

TEST_F(InputTest, InputFedDuringAFrameAppliesFromTheNextSoUpdateOrderDoesNotMatter) {
    std::vector<bool> early, late;
    auto* first = Create("First")->AddComponent<Probe>();
    auto* second = Create("Second")->AddComponent<Probe>();
    // The callbacks are still empty in this frame, so nothing is recorded and both lists start
    // with the same later frame.
    StepFrames(1);  // both started
    first->onUpdate = [&] {
        early.push_back(Input::GetKey(Key::E));
        // Fed only once, in the middle of the first recorded frame. If it applied at once, a probe
        // updated later in that frame would already see the key, and late would begin with true.
        if (early.size() == 1) Input::KeyDown(Key::E);
    };
    second->onUpdate = [&] { late.push_back(Input::GetKey(Key::E)); };

    StepFrames(2);
    EXPECT_EQ(early, (std::vector<bool>{false, true}));
    EXPECT_EQ(late, (std::vector<bool>{false, true}));
}

// Moves each kind of input away from its default first, so that a reset which skipped one of them
// would show.
TEST_F(InputTest, ResetForgetsDevicesAndQueuedInput) {
    Input::KeyDown(Key::W);
    Input::SetGamepadStick({1, 0});
    Input::SetScriptedJoystick({0, -1});
    Input::PointerDown(1, {10, 10});
    Input::SetMultiTouchEnabled(false);
    Frame();
    Input::KeyDown(Key::D);  // still queued when reset comes

    Input::Reset();
    // Needed for the D key: fed input waits for a frame, so without this step D would read as not
    // held even if it were still queued.
    Frame();
    EXPECT_FALSE(Input::GetKey(Key::W));
    EXPECT_FALSE(Input::GetKey(Key::D));
    EXPECT_TRUE(Input::Fingers().empty());
    EXPECT_EQ(Input::ActiveJoystickSource(), JoystickSource::None);
    EXPECT_TRUE(Input::MultiTouchEnabled());
}

TEST_F(InputTest, EachEngineHasItsOwnInput) {
    Input::KeyDown(Key::W);
    Frame();
    {
        // The static Input calls go to the current engine. While this one lives they reach its
        // input, and when the block ends they reach the fixture's engine again, with W still held
        // there and A never seen.
        Engine other;  // current while it lives
        EXPECT_FALSE(Input::GetKey(Key::W));
        Input::KeyDown(Key::A);
        other.Step(Testing::kFrame);
        EXPECT_TRUE(Input::GetKey(Key::A));
    }
    EXPECT_TRUE(Input::GetKey(Key::W));
    EXPECT_FALSE(Input::GetKey(Key::A));
}

}  // namespace
}  // namespace InputTests
