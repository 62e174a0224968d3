// Pointers hit-tested in canvas order, canvas groups that block or let
// through, buttons that click, and the on-screen stick kept off the interface.
#include <gtest/gtest.h>

#include "UiFixture.hpp"
#include "platform/ui/RectMask.hpp"

namespace UiTests {
namespace {

class UiPointerTest : public UiTest {};

TEST_F(UiPointerTest, HigherSortOrderIsHitFirstThenTheLaterInTheHierarchy) {
    Canvas* low = PixelCanvas("Low", 5);
    Canvas* high = PixelCanvas("High", 10);
    Canvas* lowToo = PixelCanvas("LowToo", 5);
    Image* a = Picture("A", low);
    Image* b = Picture("B", high);
    Image* c = Picture("C", lowToo);
    const Vector2 middle{500, 1000};
    EXPECT_EQ(ui->Raycast(middle), &b->gameObject());

    high->SetSortOrder(0);
    ui->Refresh();
    EXPECT_EQ(ui->Raycast(middle), &c->gameObject());  // equal orders: later in the hierarchy
    // Switched off and on again, the earlier canvas is still the earlier one.
    low->gameObject().SetActive(false);
    low->gameObject().SetActive(true);
    ui->Refresh();
    EXPECT_EQ(ui->Raycast(middle), &c->gameObject());

    // Inside one canvas the later sibling is drawn on top and hit first.
    Image* d = Picture("D", lowToo);
    ui->Refresh();
    EXPECT_EQ(ui->Raycast(middle), &d->gameObject());
    // A graphic that does not take pointers is passed over.
    d->raycastTarget = false;
    EXPECT_EQ(ui->Raycast(middle), &c->gameObject());
    (void)a;
}

TEST_F(UiPointerTest, NestedCanvasesSortOnTheirOwnInsideTheirParent) {
    Canvas* root = PixelCanvas("Root", 0);
    RectTransform* front = Rect("Front", root);
    front->gameObject().AddComponent<Canvas>()->SetSortOrder(3);
    Image* inFront = Picture("InFront", front);
    RectTransform* back = Rect("Back", root);
    back->gameObject().AddComponent<Canvas>()->SetSortOrder(1);
    Picture("InBack", back)->SetColor(Colors::Red);
    ui->Refresh();
    EXPECT_EQ(ui->Raycast({500, 1000}), &inFront->gameObject());
    // Draw order follows: the back canvas's quad comes first.
    const UiDrawList& list = ui->BuildDrawList();
    ASSERT_EQ(list.quads.size(), 2u);
    EXPECT_EQ(list.quads[0].color, Colors::Red);
    EXPECT_EQ(list.quads[1].color, Colors::White);
}

TEST_F(UiPointerTest, CanvasGroupsBlockOrPassPointersDownTheirBranch) {
    Canvas* canvas = PixelCanvas();
    Image* under = Picture("Under", canvas, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    RectTransform* popup = Rect("Popup", canvas);
    auto* group = popup->gameObject().AddComponent<CanvasGroup>();
    RectTransform* inner = Rect("Inner", popup);
    Image* over = Picture("Over", inner);
    const Vector2 middle{500, 1000};
    EXPECT_EQ(ui->Raycast(middle), &over->gameObject());

    group->SetBlocksRaycasts(false);  // applies to grandchildren too
    ui->Refresh();
    EXPECT_EQ(ui->Raycast(middle), &under->gameObject());

    auto* innerGroup = inner->gameObject().AddComponent<CanvasGroup>();
    innerGroup->ignoreParentGroups = true;
    ui->Refresh();
    EXPECT_EQ(ui->Raycast(middle), &over->gameObject());

    // A popup shrunk to nothing (paused or hidden by its animation) blocks nothing.
    innerGroup->ignoreParentGroups = false;
    group->SetBlocksRaycasts(true);
    popup->gameObject().transform().SetLocalScale({0, 0, 0});
    ui->Refresh();
    EXPECT_EQ(ui->Raycast(middle), &under->gameObject());
    // Alpha does not stop pointers; only blocksRaycasts does.
    popup->gameObject().transform().SetLocalScale({1, 1, 1});
    group->SetAlpha(0);
    ui->Refresh();
    EXPECT_EQ(ui->Raycast(middle), &over->gameObject());
}

TEST_F(UiPointerTest, ButtonClicksOnlyWhenPressedAndReleasedOverItWhileInteractable) {
    Canvas* canvas = PixelCanvas();
    Button* button = MakeButton("Button", canvas,
                                {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
    int clicks = 0;
    button->OnClick += Listener<>(this, "click", [&clicks] { ++clicks; });
    const Vector2 on{500, 1000}, off{100, 100};

    Tap(on);
    EXPECT_EQ(clicks, 1);

    Input::PointerDown(1, off);  // down elsewhere, up over it
    Frame();
    Input::PointerUp(1, on);
    Frame();
    Input::PointerDown(1, on);  // down over it, up elsewhere
    Frame();
    EXPECT_EQ(button->State(), SelectableState::Pressed);
    EXPECT_EQ(button->targetGraphic->tint, button->pressedColor);
    Input::PointerUp(1, off);
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->State(), SelectableState::Normal);

    // Down and up within one frame (a scripted click) still clicks.
    Input::PointerDown(2, on);
    Input::PointerUp(2, on);
    Frame();
    EXPECT_EQ(clicks, 2);

    button->SetInteractable(false);
    Tap(on);
    EXPECT_EQ(button->State(), SelectableState::Disabled);
    EXPECT_EQ(button->targetGraphic->tint, button->disabledColor);
    button->SetInteractable(true);
    auto* group = canvas->gameObject().AddComponent<CanvasGroup>();
    group->SetInteractable(false);  // a group above disables it as well
    Tap(on);
    EXPECT_FALSE(button->Press());
    EXPECT_EQ(clicks, 2);
    group->SetInteractable(true);
    EXPECT_TRUE(button->Press());
    EXPECT_EQ(clicks, 3);
}

TEST_F(UiPointerTest, AClickOnALabelReachesTheButtonUnderIt) {
    Canvas* canvas = PixelCanvas();
    Button* button = MakeButton("Button", canvas);
    Image* icon =
        Picture("Icon", button, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 40}});
    int clicks = 0;
    button->OnClick += Listener<>(this, "click", [&clicks] { ++clicks; });
    EXPECT_EQ(ui->Raycast({500, 1000}), &icon->gameObject());
    Tap({500, 1000});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiPointerTest, ComponentsAddedOrDestroyedBetweenFramesAreSeen) {
    Canvas* canvas = PixelCanvas();
    RectTransform* box = Rect("Box", canvas);
    ui->Refresh();
    EXPECT_EQ(ui->Raycast({500, 1000}), nullptr);
    auto* image = box->gameObject().AddComponent<Image>();
    ui->Refresh();
    EXPECT_EQ(ui->Raycast({500, 1000}), &box->gameObject());
    Destroy(image);  // at the end of the frame
    Frame();
    ui->Refresh();
    EXPECT_EQ(ui->Raycast({500, 1000}), nullptr);
    engine->DestroyImmediate(box->gameObject().AddComponent<Image>());
    ui->Refresh();
    EXPECT_EQ(ui->Raycast({500, 1000}), nullptr);
    box->gameObject().AddComponent<Image>();
    ui->Refresh();
    EXPECT_EQ(ui->Raycast({500, 1000}), &box->gameObject());
    EXPECT_EQ(ui->BuildDrawList().quads.size(), 1u);
    DestroyImmediate(&canvas->gameObject());
    EXPECT_TRUE(ui->BuildDrawList().quads.empty());
}

TEST_F(UiPointerTest, ButtonsAreFoundByNameWhereAPointerCouldReachThem) {
    Canvas* under = PixelCanvas("Under", 0);
    Button* next = MakeButton("Next", under);
    Canvas* over = PixelCanvas("Over", 1);
    EXPECT_EQ(ui->FindButton("Next"), next);
    EXPECT_EQ(ui->FindButton("Retry"), nullptr);
    // Covered by a popup in front: not reachable, until the cover goes.
    Image* cover = Picture("Cover", over, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    ui->Refresh();
    EXPECT_EQ(ui->FindButton("Next"), nullptr);
    // The popup's own button of the same name is the one a click reaches.
    Button* front = MakeButton("Next", over);
    ui->Refresh();
    EXPECT_EQ(ui->FindButton("Next"), front);
    cover->gameObject().SetActive(false);
    front->gameObject().SetActive(false);
    ui->Refresh();
    EXPECT_EQ(ui->FindButton("Next"), next);
    const Vector2 at = UiSystem::PressPoint(*next->GetComponent<RectTransform>());
    int clicks = 0;
    next->OnClick += Listener<>(this, "click", [&clicks] { ++clicks; });
    Tap(at);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiPointerTest, MaskedGraphicsCannotBeHitOutsideTheMask) {
    Canvas* canvas = PixelCanvas();
    Image* back = Picture("Back", canvas, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    RectTransform* view =
        Rect("View", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200}});
    view->gameObject().AddComponent<RectMask>();
    Image* wide =
        Picture("Wide", view, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 100}});
    EXPECT_EQ(ui->Raycast({500, 1000}), &wide->gameObject());
    EXPECT_EQ(ui->Raycast({200, 1000}), &back->gameObject());
}

TEST_F(UiPointerTest, FingersOnTheInterfaceNeitherGrabTheStickNorCountAsGameTouches) {
    Canvas* canvas = PixelCanvas();
    MakeButton("Button", canvas, {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 50}, {300, 200}});
    Input::PointerDown(1, {500, 100});
    Frame();
    ASSERT_EQ(Input::Fingers().size(), 1u);
    EXPECT_TRUE(Input::Fingers()[0].startedOverUi);
    EXPECT_FALSE(Input::Current().OnScreenStickHeld());
    Input::PointerUp(1, {500, 100});
    Input::PointerDown(2, {500, 1000});
    Frame();
    EXPECT_TRUE(Input::Current().OnScreenStickHeld());

    // Once the interface is gone the hook goes with it.
    Input::PointerUp(2, {500, 1000});
    Frame();
    ui.reset();
    Input::PointerDown(3, {500, 100});
    Frame();
    EXPECT_FALSE(Input::Fingers()[0].startedOverUi);
}

}  // namespace
}  // namespace UiTests
