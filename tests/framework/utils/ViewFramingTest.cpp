// Where a view of fixed orientation stands to show a box of points. Each
// placement is checked by projecting the points from where the view ends
// up, and the centring against the range of places a scan finds to fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <vector>

#include "framework/utils/ViewFraming.hpp"

namespace UtilsTests {
namespace {

using Platform::Quaternion;
using Platform::Vector3;
using Vantoril::Utils::ExtentOf;
using Vantoril::Utils::ScreenMargins;
using Vantoril::Utils::ViewExtent;
using Vantoril::Utils::ViewFraming;

std::vector<Vector3> Box(const Vector3& low, const Vector3& high) {
    std::vector<Vector3> corners;
    for (int i = 0; i < 8; ++i)
        corners.push_back({i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z});
    return corners;
}

// How far the points reach toward each edge of the view from `position`, in
// fractions of the extent on that side: 1 is on the edge.
struct Reach {
    float left = -1e9f, right = -1e9f, bottom = -1e9f, top = -1e9f;
    bool Inside(float tolerance = 1e-4f) const {
        return std::max({left, right, bottom, top}) <= 1 + tolerance;
    }
};

Reach ReachFrom(const Quaternion& rotation, const Vector3& position,
                const std::vector<Vector3>& points, const ViewExtent& e) {
    Reach r;
    for (const Vector3& p : points) {
        const Vector3 local = glm::inverse(rotation) * (p - position);
        if (local.z <= 0) return {1e9f, 1e9f, 1e9f, 1e9f};
        const float x = local.x / local.z, y = local.y / local.z;
        r.right = std::max(r.right, x / e.right);
        r.left = std::max(r.left, -x / e.left);
        r.top = std::max(r.top, y / e.top);
        r.bottom = std::max(r.bottom, -y / e.bottom);
    }
    return r;
}

struct FramingCase {
    const char* name;
    Vector3 euler;  // the view's pitch and yaw
    Vector3 low, high;
    float aspect;
    ScreenMargins margins;
};

void PrintTo(const FramingCase& c, std::ostream* os) {
    *os << c.name;
}

class ViewFramingTest : public ::testing::TestWithParam<FramingCase> {
protected:
    void SetUp() override {
        const FramingCase& c = GetParam();
        rotation = Platform::Euler(c.euler);
        points = Box(c.low, c.high);
        extent = ExtentOf(60, c.aspect, c.margins);
    }
    // The range of the view's coordinate along `axis`, at the depth of a
    // placement, over which every point fits: found by stepping, not solved.
    std::array<float, 2> FittingRange(const Vector3& placed, const Vector3& axis) const {
        constexpr float kStep = 0.002f;
        float low = 1e9f, high = -1e9f;
        for (float s = -60; s <= 60; s += kStep) {
            const Reach r = ReachFrom(rotation, placed + axis * s, points, extent);
            const bool fits = axis == rotation * Platform::Vectors::Right
                                  ? std::max(r.left, r.right) <= 1
                                  : std::max(r.bottom, r.top) <= 1;
            if (!fits) continue;
            low = std::min(low, s);
            high = std::max(high, s);
        }
        return {low, high};
    }

    Quaternion rotation;
    std::vector<Vector3> points;
    ViewExtent extent;
};

// As near as shows them all: every point inside, and on one screen axis the
// points touch both edges, so no nearer place could show them.
TEST_P(ViewFramingTest, AtTheFitDistanceEveryPointIsInViewAndOneAxisIsFull) {
    ViewFraming framing(rotation, points);
    const float fit = framing.FitDistance(extent);
    for (const Vector3& focus : {points[0], points[7], Vector3(100, 0, -100)}) {
        const Reach r = ReachFrom(rotation, framing.Place(extent, fit, focus), points, extent);
        EXPECT_TRUE(r.Inside()) << r.left << " " << r.right << " " << r.bottom << " " << r.top;
        const bool acrossFull = std::min(r.left, r.right) > 1 - 1e-3f;
        const bool upFull = std::min(r.bottom, r.top) > 1 - 1e-3f;
        EXPECT_TRUE(acrossFull || upFull);
    }
}

// Farther than it must be, the view holds the points in the middle of the
// range where they all fit, wherever the focus is.
TEST_P(ViewFramingTest, FartherTheViewCentresThePointsWhateverTheFocus) {
    ViewFraming framing(rotation, points);
    const float distance = framing.FitDistance(extent) + 5;
    const Vector3 placed = framing.Place(extent, distance, Vector3(40, 0, 40));
    EXPECT_TRUE(ReachFrom(rotation, placed, points, extent).Inside());
    EXPECT_EQ(placed, framing.Place(extent, distance, points[0]));
    for (const Vector3& axis :
         {rotation * Platform::Vectors::Right, rotation * Platform::Vectors::Up}) {
        const auto range = FittingRange(placed, axis);
        ASSERT_LT(range[0], range[1]) << "there is room to move";
        EXPECT_NEAR((range[0] + range[1]) / 2, 0, 0.01f);
    }
}

// Nearer than it must be, along a screen axis on which the points no longer
// fit the view looks at the focus, and a focus far off to one side takes it
// only as far as the points reach that edge; along one on which they still
// fit, it holds them in the middle.
TEST_P(ViewFramingTest, NearerTheViewFollowsTheFocusUpToThePointsEdges) {
    ViewFraming framing(rotation, points);
    const float distance = framing.FitDistance(extent) * 0.6f;
    const Vector3 right = rotation * Platform::Vectors::Right;
    const Vector3 up = rotation * Platform::Vectors::Up;
    const Vector3 forward = rotation * Platform::Vectors::Forward;
    const Vector3 middle = framing.Middle();
    const Vector3 atMiddle = framing.Place(extent, distance, middle);
    const Vector3 pushed = framing.Place(extent, distance, middle + (right + up) * 1000.0f);
    EXPECT_NEAR(glm::dot(middle - atMiddle, forward), distance, 1e-3f);
    const Reach r = ReachFrom(rotation, pushed, points, extent);
    int following = 0;
    for (const Vector3& axis : {right, up}) {
        const bool across = axis == right;
        SCOPED_TRACE(across ? "across" : "up");
        const auto range = FittingRange(atMiddle, axis);
        if (range[0] <= range[1]) {
            EXPECT_NEAR((range[0] + range[1]) / 2, 0, 0.01f) << "held in the middle";
            EXPECT_NEAR(glm::dot(pushed - atMiddle, axis), 0, 1e-3f) << "whatever the focus";
            continue;
        }
        ++following;
        // Perspective draws the near side larger, so looking straight at the
        // middle may show past the points on one side: then they end there.
        const Reach m = ReachFrom(rotation, atMiddle, points, extent);
        const bool centred = std::abs(glm::dot(middle - atMiddle, axis)) < 1e-3f;
        const float onEdge = std::min(std::abs((across ? m.right : m.top) - 1),
                                      std::abs((across ? m.left : m.bottom) - 1));
        EXPECT_TRUE(centred || onEdge < 1e-3f) << "the focus in the middle of the screen";
        EXPECT_NEAR(across ? r.right : r.top, 1, 1e-3f)
            << "the points end at the edge toward the focus";
        EXPECT_GT(across ? r.left : r.bottom, 1) << "and are cut on the far side";
    }
    EXPECT_GE(following, 1);
}

// A view coming nearer passes from centring to following without a jump.
TEST_P(ViewFramingTest, ThePlacementIsContinuousThroughTheFitDistance) {
    ViewFraming framing(rotation, points);
    const float fit = framing.FitDistance(extent);
    const Vector3 focus = points[5];
    constexpr float kEpsilon = 1e-3f;
    EXPECT_LT(Platform::Distance(framing.Place(extent, fit - kEpsilon, focus),
                                 framing.Place(extent, fit + kEpsilon, focus)),
              20 * kEpsilon);
}

INSTANTIATE_TEST_SUITE_P(
    Views, ViewFramingTest,
    ::testing::Values(
        FramingCase{"SquareYardUpright",
                    {50, 0, 0},
                    {-10, -1, -10},
                    {10, 3, 10},
                    9.0f / 16,
                    {0.18f, 0.02f, 0.02f}},
        FramingCase{"SquareYardLandscape",
                    {50, 0, 0},
                    {-10, -1, -10},
                    {10, 3, 10},
                    16.0f / 9,
                    {0.18f, 0.02f, 0.02f}},
        FramingCase{"LongHallUltraWide", {50, 0, 0}, {-13, -1, -10}, {13, 3, 3}, 21.0f / 9, {}},
        FramingCase{"TurnedAndSteeperOffCentre",
                    {65, 30, 0},
                    {2, 0, 5},
                    {9, 2, 20},
                    3.0f / 4,
                    {0.1f, 0, 0.05f}},
        FramingCase{"StraightDown", {90, 0, 0}, {-7, 0, -7}, {7, 0, 7}, 1, {}}),
    [](const auto& info) { return info.param.name; });

struct MarginCase {
    const char* name;
    int width, height;
    ScreenMargins margins;
    float topRow, rightColumn;  // in pixels from the bottom left
};

void PrintTo(const MarginCase& c, std::ostream* os) {
    *os << c.name;
}

class ScreenMarginTest : public ::testing::TestWithParam<MarginCase> {};

// Margins are fractions of the screen's shorter side, wherever they lie.
TEST_P(ScreenMarginTest, TheExtentsEdgesLieThatFarInsideTheScreen) {
    const MarginCase& c = GetParam();
    const float aspect = static_cast<float>(c.width) / static_cast<float>(c.height);
    const ViewExtent e = ExtentOf(60, aspect, c.margins);
    const float tanV = std::tan(glm::radians(30.0f));
    EXPECT_NEAR((e.top / tanV + 1) / 2 * static_cast<float>(c.height), c.topRow, 0.01f);
    EXPECT_NEAR((e.right / (tanV * aspect) + 1) / 2 * static_cast<float>(c.width), c.rightColumn,
                0.01f);
    EXPECT_FLOAT_EQ(e.left, e.right);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenMarginTest,
    ::testing::Values(MarginCase{"None", 1280, 720, {}, 720, 1280},
                      MarginCase{"UprightTop", 720, 1280, {0.18f, 0, 0.05f}, 1280 - 129.6f, 684},
                      MarginCase{"LandscapeTop", 1280, 720, {0.18f, 0, 0.05f}, 720 - 129.6f, 1244},
                      // Nothing left but a sliver: the view never turns inside out.
                      MarginCase{"MoreThanTheScreen", 1000, 1000, {0.6f, 0.6f, 0.6f}, 525, 525}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace UtilsTests
