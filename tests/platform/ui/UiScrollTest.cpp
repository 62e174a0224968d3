// The scroll view: drags that move the content and take the pointer from the
// buttons in it, the glide after a flick, the wheel, the ends it stops at, and
// the clipping of what lies outside the viewport.
#include <gtest/gtest.h>

#include "UiFixture.hpp"
#include "platform/ui/RectMask.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/VerticalLayoutGroup.hpp"

namespace UiTests {
namespace {

// A 400 x 1000 viewport in the middle of the screen (y 500 to 1500) over a
// list of 20 rows of 100 with 10 between them: 2190 high, 1190 to scroll.
class UiScrollTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas* canvas = PixelCanvas();
        RectTransform* view =
            Rect("View", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 1000}});
        view->gameObject().AddComponent<Image>()->SetColor({0, 0, 0, 0.5f});
        view->gameObject().AddComponent<RectMask>();
        content = Rect("Content", view, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}});
        auto* layout = content->gameObject().AddComponent<VerticalLayoutGroup>();
        layout->spacing = 10;
        layout->fitHeight = true;
        for (int i = 0; i < 20; ++i) {
            Button* b =
                MakeButton("Row", content, {{0, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 100}});
            b->OnClick += Listener<>(this, "row", [this] { ++clicks; });
            rows.push_back(b);
        }
        scroll = view->gameObject().AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->viewport = view;
        ui->Refresh();
    }
    float Offset() const { return content->AnchoredPosition().y; }

    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<Button*> rows;
    int clicks = 0;
};

TEST_F(UiScrollTest, ContentFitsItsRowsAndStartsAtTheTop) {
    EXPECT_NEAR(content->Size().y, 2190, 1e-3);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);
    ExpectRect(rows[0]->GetComponent<RectTransform>()->WorldRect(), 300, 1400, 400, 100);
    ExpectRect(rows[1]->GetComponent<RectTransform>()->WorldRect(), 300, 1290, 400, 100);
}

TEST_F(UiScrollTest, ADragMovesTheContentAndTakesThePointerFromTheRowButton) {
    scroll->inertia = false;
    Drag({500, 800}, {500, 1100}, 10);
    EXPECT_NEAR(Offset(), 300, 1e-3);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(rows[0]->State() == SelectableState::Pressed);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1 - 300.0f / 1190, 1e-4);
    // A short wobble below the drag threshold is still a click.
    Drag({500, 1000}, {504, 1003}, 2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiScrollTest, DragsStopAtBothEnds) {
    scroll->inertia = false;
    Drag({500, 900}, {500, 600}, 5);  // down, past the top
    EXPECT_NEAR(Offset(), 0, 1e-3);
    Drag({500, 600}, {500, 1900}, 5);  // far up, past the bottom
    EXPECT_NEAR(Offset(), 1190, 1e-3);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 1e-5);
}

TEST_F(UiScrollTest, AFlickGlidesOnSlowingDownAndStopsAtTheEnd) {
    Drag({500, 600}, {500, 800}, 4);  // 50 pixels a frame: 3000 per second
    // The glide begins in the frame the finger lifts.
    const float released = Offset();
    EXPECT_GT(released, 200);
    EXPECT_GT(scroll->Velocity().y, 1000);
    Frame();
    const float firstStep = Offset() - released;
    EXPECT_GT(firstStep, 10);
    StepFrames(10);
    const float before = Offset();
    Frame();
    const float laterStep = Offset() - before;
    EXPECT_GT(laterStep, 0);
    EXPECT_LT(laterStep, firstStep);  // slowing down
    StepFrames(600);
    EXPECT_LE(Offset(), 1190 + 1e-3);
    EXPECT_EQ(scroll->Velocity(), Vector2(0, 0));

    // Without inertia the content stops where the finger let go.
    scroll->inertia = false;
    scroll->SetVerticalNormalizedPosition(1);
    Drag({500, 600}, {500, 800}, 4);
    StepFrames(5);
    EXPECT_NEAR(Offset(), 200, 1e-3);
}

TEST_F(UiScrollTest, TheWheelStepsOverTheViewOnly) {
    Input::MouseWheel({500, 1000}, {0, -2});  // two notches down
    Frame();
    EXPECT_NEAR(Offset(), 120, 1e-3);
    Input::MouseWheel({500, 1000}, {0, 1});
    Frame();
    EXPECT_NEAR(Offset(), 60, 1e-3);
    Input::MouseWheel({50, 50}, {0, -5});  // outside the view
    Frame();
    EXPECT_NEAR(Offset(), 60, 1e-3);
    Input::MouseWheel({500, 1000}, {0, 10});
    Frame();
    EXPECT_NEAR(Offset(), 0, 1e-3);
}

TEST_F(UiScrollTest, SwitchedOffVerticalScrollingHoldsTheContent) {
    scroll->SetVertical(false);
    Drag({500, 600}, {500, 900}, 5);
    Input::MouseWheel({500, 1000}, {0, -3});
    Frame();
    EXPECT_NEAR(Offset(), 0, 1e-3);
}

TEST_F(UiScrollTest, RowsOutsideTheViewportAreClippedAndLeftOut) {
    const UiDrawList& list = ui->BuildDrawList();
    ASSERT_EQ(list.clips.size(), 1u);
    ExpectRect(list.clips[0], 300, 500, 400, 1000);
    // The viewport's own backdrop plus rows 0..9 (row 9 spans y 410..510).
    ASSERT_EQ(list.quads.size(), 11u);
    for (const UiQuad& q : list.quads) EXPECT_EQ(q.clip, 0);
    // Short content stays at the top and cannot be moved.
    for (std::size_t i = 5; i < rows.size(); ++i) rows[i]->gameObject().SetActive(false);
    ui->Refresh();
    EXPECT_NEAR(content->Size().y, 540, 1e-3);
    scroll->inertia = false;
    Drag({500, 1000}, {500, 1300}, 5);
    EXPECT_NEAR(Offset(), 0, 1e-3);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);
}

}  // namespace
}  // namespace UiTests
