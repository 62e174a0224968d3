// Rectangles laid out from anchors, pivots, offsets and scale, on screens of
// several sizes, and the canvas units a reference resolution gives.
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.hpp"

namespace UiTests {
namespace {

// Checks the layout arithmetic against numbers worked out by hand. Each test builds rectangles
// under a canvas, changes an input such as scale, screen size or offsets, and then has the layout
// recomputed before comparing world rectangles, mostly through Refresh and once through Rebuild on
// a single rectangle. The tests on PixelCanvas count one canvas unit as one pixel, while the two
// with a reference resolution multiply units by the canvas's scale factor. Coordinates start at
// the bottom left with y going up.
class UiLayoutTest : public UiTest {};

TEST_F(UiLayoutTest, AnchorsPivotsAndOffsetsPlaceRectanglesInScreenPixels) {
    struct Case {
        const char* what;
        RectSpec spec;
        float scale;
        ScreenRect expected;
    };
    // A spec lists the lower and upper anchors, the pivot, the offset of the pivot from the
    // anchors, and the size added to the span between the anchors. With the anchors together that
    // last pair is the size itself; stretched over 1000 x 2000, -40 leaves 960 x 1960. The
    // top-left case puts its pivot at 2000 - 20 = 1980, and the 50 high rectangle hangs below it,
    // so y is 1930.
    const Case cases[] = {
        {"centred", {}, 1, {450, 950, 100, 100}},
        {"top-left corner", {{0, 1}, {0, 1}, {0, 1}, {10, -20}, {200, 50}}, 1, {10, 1930, 200, 50}},
        {"stretched with a margin",
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}},
         1,
         {20, 20, 960, 1960}},
        {"lower half, pivot at its foot",
         {{0, 0}, {1, 0.5f}, {0.5f, 0}, {0, 10}, {0, -10}},
         1,
         {0, 10, 1000, 990}},
        {"scaled about its pivot", {}, 2, {400, 900, 200, 200}},
        {"scaled about a corner pivot",
         {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {50, 50}},
         2,
         {100, 100, 100, 100}},
    };
    Canvas* canvas = PixelCanvas();
    for (const Case& c : cases) {
        RectTransform* rt = Rect(c.what, canvas, c.spec);
        rt->gameObject().transform().SetLocalScale({c.scale, c.scale, 1});
        ui->Refresh();
        SCOPED_TRACE(c.what);
        ExpectRect(rt->WorldRect(), c.expected.x, c.expected.y, c.expected.width,
                   c.expected.height);
        // World positions of interface objects are the pivot's pixels.
        const Vector3 world = rt->gameObject().transform().Position();
        // The pivot is the point scaling leaves in place: the centred case at scale 2 gives 400 +
        // 0.5 * 200 = 500, the same as at scale 1.
        EXPECT_NEAR(world.x, c.expected.x + c.spec.pivot.x * c.expected.width, 1e-3);
        EXPECT_NEAR(world.y, c.expected.y + c.spec.pivot.y * c.expected.height, 1e-3);
        DestroyImmediate(&rt->gameObject());
    }
}

TEST_F(UiLayoutTest, ChildrenFollowTheirParentsRectangleScaleAndUnitsAcrossScreens) {
    Canvas* canvas = PixelCanvas();
    RectTransform* panel = Rect("Panel", canvas, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 400}});
    // The panel spans 100 to 500, so a child hung from its top-right corner starts at 500 - 50 =
    // 450.
    RectTransform* corner = Rect("Corner", panel, {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50}});
    ui->Refresh();
    ExpectRect(corner->WorldRect(), 450, 450, 50, 50);

    // The panel shrinks towards its pivot at (100, 100), which brings its far corner to 300. The
    // child's 50 units become 25 pixels, so it starts at 275.
    panel->gameObject().transform().SetLocalScale({0.5f, 0.5f, 1});
    ui->Refresh();
    ExpectRect(corner->WorldRect(), 275, 275, 25, 25);
    EXPECT_FLOAT_EQ(corner->WorldScale().x, 0.5f);

    // A rectangle anchored to the top-right corner stays there on any screen.
    RectTransform* badge = Rect("Badge", canvas, {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {80, 40}});
    for (auto [w, h] : {std::pair{1000, 2000}, std::pair{1920, 1080}, std::pair{320, 480}}) {
        Screen::SetSize(w, h);
        ui->Refresh();
        ExpectRect(badge->WorldRect(), w - 90.0f, h - 50.0f, 80, 40);
    }
}

TEST_F(UiLayoutTest, ReferenceResolutionScalesCanvasUnitsWithTheScreen) {
    struct Case {
        int width, height;
        float match;
        float factor;
    };
    // At match 0 the factor is the width ratio, at 1 the height ratio. Between them the blend is
    // of logarithms: 2160 x 1920 has ratios 2 and 1, and half way gives the square root of 2, not
    // 1.5.
    const Case cases[] = {
        {1080, 1920, 0, 1},
        {540, 960, 0, 0.5f},
        {2160, 1920, 0, 2},
        {2160, 1920, 1, 1},
        {2160, 1920, 0.5f, std::sqrt(2.0f)},
        {1080, 3840, 1, 2},
        {1080, 3840, 0, 1},
    };
    GameObject* root = Create("Canvas");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->referenceResolution = {1080, 1920};
    RectTransform* button = Rect("Button", canvas, {{1, 0}, {1, 0}, {1, 0}, {-20, 20}, {200, 100}});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
        Screen::SetSize(c.width, c.height);
        canvas->matchWidthOrHeight = c.match;
        // Read before Refresh, so the factor has to follow the new screen size and match without a
        // layout pass.
        EXPECT_NEAR(canvas->ScaleFactor(), c.factor, 1e-4);
        ui->Refresh();
        const float f = c.factor;
        // The right edge sits 20 units inside the screen and the button is 200 wide, hence 220
        // units from the right, each worth f pixels.
        ExpectRect(button->WorldRect(), c.width - 220 * f, 20 * f, 200 * f, 100 * f, 1e-2f);
        EXPECT_NEAR(canvas->RootSize().x, c.width / f, 1e-2);
    }
}

// A screen laid out for a reference rectangle must stay whole on any window
// shape under Expand: the panel as large as the reference is inside the
// screen and touches it in the tighter direction.
TEST_F(UiLayoutTest, ExpandKeepsTheReferenceWholeOnEveryWindowShapeAndShrinkFillsIt) {
    struct Case {
        int width, height;
        CanvasScreenMatch match;
        float factor;
    };
    // Expand takes the smaller of the two ratios and Shrink the larger. For 720 x 1280 these are
    // 720 / 900 = 0.8 and 1280 / 720, about 1.78.
    const Case cases[] = {
        {1280, 720, CanvasScreenMatch::Expand, 1},
        {720, 1280, CanvasScreenMatch::Expand, 0.8f},
        {1024, 768, CanvasScreenMatch::Expand, 768.0f / 720},
        {2560, 1080, CanvasScreenMatch::Expand, 1.5f},
        {450, 360, CanvasScreenMatch::Expand, 0.5f},
        {720, 1280, CanvasScreenMatch::Shrink, 1280.0f / 720},
        {2560, 1080, CanvasScreenMatch::Shrink, 2560.0f / 900},
    };
    GameObject* root = Create("Canvas");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->referenceResolution = {900, 720};
    canvas->matchWidthOrHeight = 0.5f;  // only the log-scale blend reads it
    RectTransform* panel =
        Rect("Panel", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 720}});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << "x" << c.height << " mode " << static_cast<int>(c.match));
        Screen::SetSize(c.width, c.height);
        canvas->screenMatch = c.match;
        EXPECT_NEAR(canvas->ScaleFactor(), c.factor, 1e-4);
        ui->Refresh();
        const ScreenRect r = panel->WorldRect();
        const bool whole = r.x >= -1e-2f && r.y >= -1e-2f && r.x + r.width <= c.width + 1e-2f &&
                           r.y + r.height <= c.height + 1e-2f;
        const bool touches =
            std::abs(r.width - c.width) < 1e-2f || std::abs(r.height - c.height) < 1e-2f;
        EXPECT_TRUE(touches) << "one direction of the reference spans the screen";
        // The equality also demands that Shrink overflows, so a Shrink case needs a window whose
        // shape differs from the reference; at 450 x 360 both ratios are 0.5 and the panel would
        // fit in either mode.
        EXPECT_EQ(whole, c.match == CanvasScreenMatch::Expand) << "Shrink overflows instead";
    }
}

TEST_F(UiLayoutTest, RebuildLaysOutAtOnceForCodeThatReadsPositionsRightAway) {
    Canvas* canvas = PixelCanvas();
    RectTransform* box = Rect("Box", canvas);
    ui->Refresh();
    box->SetAnchoredPosition({200, 0});
    EXPECT_NEAR(box->WorldCenter().x, 500, 1e-3);  // not laid out yet
    // Moving the anchored position leaves the world rectangle stale until a layout pass. Rebuild
    // brings both the rectangle and the transform's position up to date without a Refresh: 500 +
    // 200 = 700.
    UiLayout::Rebuild(*box);
    EXPECT_NEAR(box->WorldCenter().x, 700, 1e-3);
    EXPECT_NEAR(box->gameObject().transform().Position().x, 700, 1e-3);
}

TEST_F(UiLayoutTest, OffsetsMoveEdgesAndSizeAgrees) {
    Canvas* canvas = PixelCanvas();
    RectTransform* r = Rect("R", canvas, {{0, 0}, {1, 1}, {0.5f, 0}, {0, 0}, {0, 0}});
    r->SetOffsets({10, 20}, {-30, -40});
    EXPECT_EQ(r->OffsetMin(), Vector2(10, 20));
    EXPECT_EQ(r->OffsetMax(), Vector2(-30, -40));
    // Size is the resolved extent, not the amount added to the anchors' span: 1000 - 10 - 30 = 960
    // and 2000 - 20 - 40 = 1940.
    EXPECT_EQ(r->Size(), Vector2(960, 1940));
    ui->Refresh();
    ExpectRect(r->WorldRect(), 10, 20, 960, 1940);
}

}  // namespace
}  // namespace UiTests
