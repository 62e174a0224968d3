// The level list's button under real pointer presses: it shrinks while held
// (on the real clock, so also with the game stopped) and springs back when
// the pointer lifts anywhere; one that cannot act neither shrinks nor acts
// but still clicks; a held `hold` button acts once a frame until released.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/core/ServiceLocator.hpp"
#include "framework/core/SoundManager.hpp"
#include "framework/ui/RippleButton.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/audio/NullAudioBackend.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Screen.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/time/Time.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiSystem.hpp"
#include "support/FrameworkFixture.hpp"

namespace FrameworkUiTests {
namespace {

using Vantoril::UI::Buttons::RippleButton;

// Sends presses along the whole path: Input feeds the UiSystem, which finds the button under the
// pointer, and the button then reaches two separate observers. The listener on OnClick counts
// acts, while the click sound travels through the SoundManager into the null audio backend's
// history. Keeping the two counts apart lets a test show that a press clicked without acting.
// Pointer calls are followed by stepped frames before their effect is checked.
class RippleButtonTest : public Testing::FrameworkTest {
protected:
    void SetUp() override {
        Platform::Screen::Reset();
        Platform::Screen::SetSize(400, 400);
        FrameworkTest::SetUp();
        backend = &Platform::Audio::UseNullBackend();
        sound = Create("Sound")->AddComponent<Vantoril::GameCore::SoundManager>();
        // The clip's name is what Clicks() looks for in the backend's history.
        sound->buttonClick = std::make_shared<const Platform::AudioClip>(
            "buttonClick", 8000, 1, std::vector<float>(80, 0.25f));
        Vantoril::GameCore::ServiceLocator::Register(sound);
        ui = std::make_unique<Platform::UiSystem>(*engine);
        Platform::GameObject* root = Create("Canvas");
        auto* canvas = root->AddComponent<Platform::Canvas>();
        canvas->scaleMode = Platform::CanvasScaleMode::ConstantPixelSize;
        Platform::GameObject* o = Create("Ripple", root);
        // At constant pixel size the 100 x 100 button covers kCentre and leaves (390, 390)
        // outside, the two points the tests press and lift at.
        o->AddComponent<Platform::RectTransform>()->sizeDelta = {100, 100};
        o->AddComponent<Platform::Image>();
        button = o->AddComponent<RippleButton>();
        button->OnClick += Platform::Listener<>(this, "act", [this] { ++acts; });
        StepFrames(1);
    }
    void TearDown() override {
        // The UI system was built over the engine, so it is released before the base class tears
        // the engine down.
        ui.reset();
        Platform::Time::SetTimeScale(1);
        FrameworkTest::TearDown();
        Platform::Audio::UseNullBackend();
        Platform::Screen::Reset();
    }
    float Scale() const { return button->transform().LocalScale().x; }
    // Empties the history as it counts, so a later call would count just the clicks since this
    // one.
    int Clicks() {
        int n = 0;
        for (const auto& record : backend->History()) n += record.clip == "buttonClick" ? 1 : 0;
        backend->ClearHistory();
        return n;
    }
    static constexpr Platform::Vector2 kCentre{200, 200};

    Platform::NullAudioBackend* backend = nullptr;
    Vantoril::GameCore::SoundManager* sound = nullptr;
    std::unique_ptr<Platform::UiSystem> ui;
    RippleButton* button = nullptr;
    int acts = 0;
};

TEST_F(RippleButtonTest, AHeldPressShrinksItOnTheRealClockAndALiftAnywhereRestoresIt) {
    // Stopping the game clock shows that the shrink runs on real time.
    Platform::Time::SetTimeScale(0);
    Platform::Input::PointerDown(1, kCentre);
    StepFrames(12);  // 0.2 s of real time, the press takes 0.15
    EXPECT_NEAR(Scale(), button->scale, 1e-4f);
    EXPECT_TRUE(button->Clicking());
    // The pointer leaves the button while still held, so the lift happens elsewhere and the button
    // must restore itself without being under it.
    Platform::Input::PointerMove(1, {390, 390});
    StepFrames(1);
    Platform::Input::PointerUp(1, {390, 390});
    StepFrames(1);
    EXPECT_FLOAT_EQ(Scale(), 1);
    EXPECT_FALSE(button->Clicking());
    EXPECT_EQ(acts, 0) << "lifted off the button";

    Platform::Input::PointerDown(1, kCentre);
    StepFrames(1);
    Platform::Input::PointerUp(1, kCentre);
    StepFrames(1);
    EXPECT_EQ(acts, 1);
    // The history has not been cleared since the test began, so a count of one covers both
    // presses: the one lifted off the button made no click.
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(RippleButtonTest, OneThatCannotActNeitherShrinksNorActsButStillClicks) {
    button->SetInteractable(false);
    Platform::Input::PointerDown(1, kCentre);
    StepFrames(12);
    // Twelve frames would have been enough for the full shrink, so a scale of 1 means that none
    // was started.
    EXPECT_FLOAT_EQ(Scale(), 1);
    Platform::Input::PointerUp(1, kCentre);
    StepFrames(1);
    EXPECT_EQ(acts, 0);
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(RippleButtonTest, AHoldButtonActsOnceAFrameWhilePressedAndNotOnTheClick) {
    button->hold = true;
    Platform::Input::PointerDown(1, kCentre);
    StepFrames(5);
    const int whileHeld = acts;
    // Four or five, because the frame that delivers the press may or may not count as a held one.
    EXPECT_GE(whileHeld, 4);
    EXPECT_LE(whileHeld, 5);
    Platform::Input::PointerUp(1, kCentre);
    StepFrames(3);
    // The lift is over the button, which on an ordinary button would add one act.
    EXPECT_EQ(acts, whileHeld) << "nothing from the lift on";
    EXPECT_EQ(Clicks(), 1);
}

}  // namespace
}  // namespace FrameworkUiTests
