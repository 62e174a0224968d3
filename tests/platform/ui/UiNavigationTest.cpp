// Keyboard navigation: the arrows move a focus between the controls a pointer
// could reach, Return submits it, Escape asks to go back; off, keys do nothing.
#include <gtest/gtest.h>

#include "UiFixture.hpp"
#include "platform/ui/UiToggle.hpp"

namespace UiTests {
namespace {

// A column of three buttons in the middle and a switch to the right of the
// middle one.
class UiNavigationTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = PixelCanvas();
        for (int i = 0; i < 3; ++i) {
            Button* b = MakeButton(
                "Row", canvas,
                {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 300.0f - 300 * i}, {300, 100}});
            b->OnClick += Listener<>(b, "click", [this, i] { clicked.push_back(i); });
            rows.push_back(b);
        }
        Image* box = Picture("Switch", canvas,
                             {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 20}, {100, 100}});
        toggle = box->gameObject().AddComponent<UiToggle>();
        ui->navigation = true;
        ui->OnCancel += Listener<>(this, "cancel", [this] { ++cancels; });
    }
    void Press(Key key) {
        Input::KeyDown(key);
        Frame();
        Input::KeyUp(key);
        Frame();
    }

    Canvas* canvas = nullptr;
    std::vector<Button*> rows;
    UiToggle* toggle = nullptr;
    std::vector<int> clicked;
    int cancels = 0;
};

TEST_F(UiNavigationTest, ArrowsMoveTheFocusAndReturnSubmitsIt) {
    Press(Key::DownArrow);  // nothing focused yet: the top-left control
    EXPECT_EQ(ui->Focused(), rows[0]);
    EXPECT_EQ(rows[0]->State(), SelectableState::Focused);
    EXPECT_EQ(rows[0]->targetGraphic->tint, rows[0]->focusedColor);
    Press(Key::DownArrow);
    EXPECT_EQ(ui->Focused(), rows[1]);
    EXPECT_EQ(rows[0]->State(), SelectableState::Normal);
    Press(Key::RightArrow);
    EXPECT_EQ(ui->Focused(), toggle);
    Press(Key::Return);
    EXPECT_TRUE(toggle->IsOn());
    Press(Key::LeftArrow);
    Press(Key::DownArrow);
    EXPECT_EQ(ui->Focused(), rows[2]);
    Press(Key::DownArrow);  // nothing further down: the focus stays
    EXPECT_EQ(ui->Focused(), rows[2]);
    Press(Key::Space);
    EXPECT_EQ(clicked, std::vector<int>{2});
    Press(Key::Escape);
    EXPECT_EQ(cancels, 1);
}

TEST_F(UiNavigationTest, DisabledAndCoveredControlsAreSkipped) {
    ui->SetFocus(rows[0]);
    rows[1]->SetInteractable(false);
    Press(Key::DownArrow);
    EXPECT_EQ(ui->Focused(), rows[2]);

    // A popup in front: only its controls can take the focus.
    Canvas* popup = PixelCanvas("Popup", 5);
    Picture("Backdrop", popup, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    Button* ok = MakeButton("Ok", popup, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 100}, {200, 80}});
    Press(Key::UpArrow);
    EXPECT_EQ(ui->Focused(), ok);
    Press(Key::UpArrow);
    EXPECT_EQ(ui->Focused(), ok);
}

TEST_F(UiNavigationTest, WithNavigationOffKeysLeaveTheInterfaceAlone) {
    ui->navigation = false;
    Press(Key::DownArrow);
    Press(Key::Return);
    Press(Key::Escape);
    EXPECT_EQ(ui->Focused(), nullptr);
    EXPECT_EQ(cancels, 0);
    EXPECT_TRUE(clicked.empty());
}

// A gamepad: one focus step per push of the stick however long it is held,
// A submits and B goes back.
TEST_F(UiNavigationTest, TheStickStepsOncePerPushAndTheNamedButtonsSubmitAndGoBack) {
    const auto push = [this](Vector2 stick, int frames) {
        Input::SetGamepadStick(stick);
        for (int i = 0; i < frames; ++i) Frame();
    };
    push({0.1f, -0.9f}, 5);  // held: still one step, straight down
    EXPECT_EQ(ui->Focused(), rows[0]);
    push({0, 0}, 1);
    push({0, -0.9f}, 1);
    EXPECT_EQ(ui->Focused(), rows[1]);
    push({0, -0.3f}, 1);  // inside half way: no push
    push({0, 0}, 1);
    EXPECT_EQ(ui->Focused(), rows[1]);
    Input::PressButton(UiSystem::kSubmitButton);
    Frame();
    EXPECT_EQ(clicked, std::vector<int>{1});
    Input::PressButton(UiSystem::kCancelButton);
    Frame();
    EXPECT_EQ(cancels, 1);
}

}  // namespace
}  // namespace UiTests
