// The vertical layout with its immediate rebuild, sliders and toggles.
#include <gtest/gtest.h>

#include "UiFixture.hpp"
#include "platform/ui/UiSlider.hpp"
#include "platform/ui/UiToggle.hpp"
#include "platform/ui/VerticalLayoutGroup.hpp"

namespace UiTests {
namespace {

class UiControlsTest : public UiTest {};

TEST_F(UiControlsTest, VerticalLayoutStacksActiveChildrenAndClosesGaps) {
    Canvas* canvas = PixelCanvas();
    // Anchored and pivoted at the canvas's top left, the column spans y 1200 to 2000 on the 1000 x
    // 2000 screen.
    RectTransform* column = Rect("Column", canvas, {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {300, 800}});
    auto* layout = column->gameObject().AddComponent<VerticalLayoutGroup>();
    layout->padding = {10, 20, 30, 0};
    layout->spacing = 5;
    layout->childControlWidth = true;
    RectTransform* a =
        Rect("A", column, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 100}});
    // The pivot differs from its siblings' on purpose: the layout must place the rectangle itself,
    // wherever its pivot lies.
    RectTransform* b = Rect("B", column, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {50, 40}});
    RectTransform* c =
        Rect("C", column, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 60}});
    UiLayout::Rebuild(*column);
    // The column's top is at y 2000; padding 10 left, 20 right, 30 top.
    ExpectRect(a->WorldRect(), 10, 1870, 270, 100);
    // Going down from 2000: A's bottom is 2000 - 30 - 100 = 1870, B's is 1870 - 5 - 40 = 1825 and
    // C's is 1825 - 5 - 60 = 1760. The width is 300 - 10 - 20 = 270.
    ExpectRect(b->WorldRect(), 10, 1825, 270, 40);
    ExpectRect(c->WorldRect(), 10, 1760, 270, 60);

    b->gameObject().SetActive(false);
    UiLayout::Rebuild(*column);
    // Without B neither its 40 nor its spacing counts: 1870 - 5 - 60 = 1805.
    ExpectRect(c->WorldRect(), 10, 1805, 270, 60);

    layout->childAlignment = VerticalAlignment::Lower;
    UiLayout::Rebuild(*column);
    EXPECT_NEAR(c->WorldRect().y, 1200, 1e-3);  // the column's bottom
    layout->childAlignment = VerticalAlignment::Middle;
    layout->fitHeight = true;
    UiLayout::Rebuild(*column);
    // The fitted height is the top padding, the two active children and one spacing, 195, in place
    // of the 800 it was given.
    EXPECT_NEAR(column->Size().y, 30 + 100 + 5 + 60, 1e-3);
}

TEST_F(UiControlsTest, NestedFittedLayoutsGrowTheirParents) {
    Canvas* canvas = PixelCanvas();
    // The list spans the canvas's width and hangs from its top edge with its pivot there, so it
    // grows downwards from 2000.
    RectTransform* list = Rect("List", canvas, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}});
    auto* outer = list->gameObject().AddComponent<VerticalLayoutGroup>();
    outer->fitHeight = true;
    outer->spacing = 10;
    for (int block = 0; block < 2; ++block) {
        // A block starts with no height; what it gets comes from its padding and items, 20 + 20 +
        // 3 * 50 = 190.
        RectTransform* b = Rect("Block", list, {{0, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        auto* inner = b->gameObject().AddComponent<VerticalLayoutGroup>();
        inner->fitHeight = true;
        inner->padding = {0, 0, 20, 20};
        for (int i = 0; i < 3; ++i)
            Rect("Item", b, {{0, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 50}});
    }
    // One rebuild from the outermost list must be enough, so the blocks' heights have to be
    // settled before the list adds them up: 2 * 190 + 10 = 390.
    UiLayout::Rebuild(*list);
    EXPECT_NEAR(list->Size().y, 2 * (40 + 150) + 10, 1e-3);
    const auto* second = list->gameObject().Child(1)->GetComponent<RectTransform>();
    // The second block's top lies below the first block and the spacing, at 2000 - 190 - 10 =
    // 1800.
    EXPECT_NEAR(second->WorldRect().y + second->WorldRect().height, 2000 - 190 - 10, 1e-3);
}

TEST_F(UiControlsTest, SliderValueMovesItsFillAndFollowsThePointer) {
    Canvas* canvas = PixelCanvas();
    RectTransform* bar =
        Rect("Bar", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40}});
    bar->gameObject().AddComponent<Image>();
    RectTransform* fill = Rect("Fill", bar, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    // The fill lies over the bar, so it must not take pointers itself; the press has to land on
    // the bar, which carries the slider.
    fill->gameObject().AddComponent<Image>()->raycastTarget = false;
    auto* slider = bar->gameObject().AddComponent<UiSlider>();
    slider->fillRect = fill;
    std::vector<float> changes;
    slider->OnValueChanged +=
        Listener<float>(this, "changed", [&](float v) { changes.push_back(v); });

    slider->SetValue(0.25f);
    ui->Refresh();
    // The bar runs from x 300 to 700, so a quarter of it is 100 wide.
    ExpectRect(fill->WorldRect(), 300, 980, 100, 40);
    slider->SetValue(0.25f);  // unchanged: no event
    slider->SetValue(7);      // clamped
    EXPECT_FLOAT_EQ(slider->Value(), 1);

    // Pressing at three quarters of the bar, then dragging to its left end.
    Input::PointerDown(1, {600, 1000});
    Frame();
    // 600 lies 300 into the bar's 400, which is 0.75.
    EXPECT_FLOAT_EQ(slider->Value(), 0.75f);
    // 250 is outside the bar, left of its edge at 300: the drag goes on there and the value stops
    // at 0.
    Input::PointerMove(1, {250, 1000});
    Frame();
    EXPECT_FLOAT_EQ(slider->Value(), 0);
    Input::PointerUp(1, {250, 1000});
    Frame();
    // The repeated 0.25 is missing and the 7 is reported as 1, the value after clamping. Releasing
    // the pointer adds no event.
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 1, 0.75f, 0}));

    // A fill bar the player cannot move.
    slider->SetInteractable(false);
    // The same spot gave 0.75 before, so an unchanged 0 shows that the press was ignored.
    Tap({600, 1000});
    EXPECT_FLOAT_EQ(slider->Value(), 0);

    slider->SetInteractable(true);
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    slider->direction = SliderDirection::RightToLeft;
    Tap({390, 1000});  // 22.5 % from the left is 77.5 % from the right: 7.75, rounded
    EXPECT_FLOAT_EQ(slider->Value(), 8);
}

TEST_F(UiControlsTest, ToggleFlipsOnClickAndShowsItsMark) {
    Canvas* canvas = PixelCanvas();
    Image* box = Picture("Box", canvas);
    GameObject* mark = Create("Mark", &box->gameObject());
    auto* toggle = box->gameObject().AddComponent<UiToggle>();
    toggle->graphic = mark;
    // Starting silently in the off state keeps the first tap's event the first one recorded.
    toggle->SetIsOnWithoutNotify(false);
    std::vector<bool> changes;
    toggle->OnValueChanged +=
        Listener<bool>(this, "changed", [&](bool on) { changes.push_back(on); });
    // The box has the default 100 x 100 rectangle at the screen's centre, so this point hits it.
    Tap({500, 1000});
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(mark->ActiveSelf());
    Tap({500, 1000});
    EXPECT_FALSE(mark->ActiveSelf());
    toggle->SetIsOn(false);  // no change, no event
    toggle->SetInteractable(false);
    Tap({500, 1000});
    // Only the two taps that flipped the toggle are recorded, not the repeated value nor the tap
    // while it was not interactable.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace UiTests
