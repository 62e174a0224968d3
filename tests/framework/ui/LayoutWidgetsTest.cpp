// The safe-area fitter and the cover-the-screen sizing, by tables of cases.
#include <gtest/gtest.h>

#include "framework/ui/FitScreenRect.hpp"
#include "framework/ui/SafeArea.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/RectTransform.hpp"
#include "support/EngineFixture.hpp"

namespace PopupTests {
namespace {

using Platform::ScreenRect;
using Platform::Vector2;
using Vantoril::UI::Layouts::FitScreenRect;
using Vantoril::UI::Layouts::SafeArea;

// Covers two layout helpers with explicit numbers in place of a live screen. CoverSize is a static
// function that needs no scene, so its table runs as a plain test. SafeArea is a component, so its
// tests build an object with a RectTransform and call Refresh directly with a safe rectangle, a
// banner flag and a screen size, then read the resulting anchors.
TEST(FitScreenRectTest, CoversTheCanvasAndOverflowsAlongOneAxis) {
    struct Case {
        Vector2 reference, canvas, expected;
    };
    // The larger of the two axis ratios scales both sides. For 100 x 200 on 100 x 300 the ratios
    // are 1 and 1.5, so 1.5 gives 150 x 300; on 200 x 300 they are 2 and 1.5, so 2 gives 200 x
    // 400.
    const Case cases[] = {
        {{100, 200}, {100, 300}, {150, 300}},
        {{100, 200}, {200, 300}, {200, 400}},
        {{100, 200}, {100, 200}, {100, 200}},
        {{0, 200}, {100, 300}, {100, 300}},  // no reference: the canvas itself
    };
    for (const Case& c : cases) {
        const Vector2 size = FitScreenRect::CoverSize(c.reference, c.canvas);
        EXPECT_FLOAT_EQ(size.x, c.expected.x);
        EXPECT_FLOAT_EQ(size.y, c.expected.y);
    }
}

class SafeAreaTest : public Testing::EngineTest {};

TEST_F(SafeAreaTest, CoversTheSafeAreaAndLeavesRoomForTheBannerOnlyWhenAsked) {
    struct Case {
        bool padding, banner;
        ScreenRect safe;
        Vector2 min, max;
    };
    // Anchors are fractions of the 1000 x 2000 screen. In the last row the bottom is 200 / 2000 =
    // 0.1 plus 0.1 for the banner, and the top is (200 + 1600) / 2000 = 0.9, which the banner does
    // not move.
    const Case cases[] = {
        {true, true, {0, 0, 1000, 2000}, {0, 0.1f}, {1, 1}},
        {false, true, {0, 0, 1000, 2000}, {0, 0}, {1, 1}},
        {true, false, {0, 0, 1000, 2000}, {0, 0}, {1, 1}},
        {true, true, {100, 200, 800, 1600}, {0.1f, 0.2f}, {0.9f, 0.9f}},
    };
    for (const Case& c : cases) {
        auto* o = Create("Safe");
        auto* rect = o->AddComponent<Platform::RectTransform>();
        auto* area = o->AddComponent<SafeArea>();
        area->bannerPadding = c.padding;
        area->Refresh(c.safe, c.banner, 1000, 2000);
        EXPECT_NEAR(rect->anchorMin.x, c.min.x, 1e-6f);
        EXPECT_NEAR(rect->anchorMin.y, c.min.y, 1e-6f);
        EXPECT_NEAR(rect->anchorMax.x, c.max.x, 1e-6f);
        EXPECT_NEAR(rect->anchorMax.y, c.max.y, 1e-6f);
    }
}

TEST_F(SafeAreaTest, ReappliesOnlyWhenTheSafeAreaOrTheBannerChanges) {
    auto* o = Create("Safe");
    auto* rect = o->AddComponent<Platform::RectTransform>();
    auto* area = o->AddComponent<SafeArea>();
    area->bannerPadding = true;
    area->Refresh({0, 0, 1000, 2000}, false, 1000, 2000);
    rect->anchorMin = {0.5f, 0.5f};  // someone else's change stays while nothing changed
    area->Refresh({0, 0, 1000, 2000}, false, 1000, 2000);
    EXPECT_FLOAT_EQ(rect->anchorMin.x, 0.5f);
    // The rectangle is the same and the banner flag alone differs, which is enough to rewrite the
    // anchors.
    area->Refresh({0, 0, 1000, 2000}, true, 1000, 2000);
    EXPECT_FLOAT_EQ(rect->anchorMin.y, 0.1f);
}

}  // namespace
}  // namespace PopupTests
