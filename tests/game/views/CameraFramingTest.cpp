// The rig in a level whose floor is a play area: the main camera shows the
// whole yard on every screen shape as near as it can, holds still while the
// yard fits, follows its target up to the yard's edges when it does not,
// takes a new screen's framing at once and comes near for the close-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "game/views/CameraRigFixture.hpp"
#include "game/views/PlayArea.hpp"
#include "platform/physics/Collider.hpp"

namespace GameViewsTests {
namespace {

using Lurkwood::Views::PlayArea;

class CameraFramingTest : public CameraRigTest {
protected:
    // A yard of `width` by `depth` under the level the rig is in, its walls
    // three units high.
    void MakeYard(float width, float depth) {
        GameObject* level = Create("Level");
        rig->SetParent(level);
        GameObject* floor = Create("Floor", level);
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->transform().SetLocalScale({width, 1, depth});
        floor->AddComponent<BoxCollider>();
        floor->AddComponent<PlayArea>()->SetHeight(3);
    }
    void Follow(const Vector3& at) {
        player->transform().SetPosition(at);
        controller->SetTarget(&player->transform());
    }

    // The pixels the yard's corners reach on the screen.
    struct Edges {
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    };
    Edges YardEdges() const {
        Edges e;
        for (const Vector3& corner : controller->Frame()) {
            const auto p = ScreenPoint(*cam, corner);
            if (!p) {
                ADD_FAILURE() << "a corner behind the camera";
                continue;
            }
            e.left = std::min(e.left, p->x);
            e.right = std::max(e.right, p->x);
            e.bottom = std::min(e.bottom, p->y);
            e.top = std::max(e.top, p->y);
        }
        return e;
    }
    static float Width() { return static_cast<float>(Screen::Width()); }
    static float Height() { return static_cast<float>(Screen::Height()); }
    Vector3 CameraPosition() const { return cam->transform().Position(); }
};

struct ShapeCase {
    const char* name;
    int width, height;
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class ScreenShapeFramingTest : public CameraFramingTest,
                               public ::testing::WithParamInterface<ShapeCase> {};

// Every corner on screen, and along one screen direction the yard reaches
// both edges: no nearer camera would show it whole. While it fits, the
// camera holds still wherever its target goes.
TEST_P(ScreenShapeFramingTest, TheWholeYardFillsTheScreenOneWayAndTheCameraHoldsStill) {
    Screen::SetSize(GetParam().width, GetParam().height);
    MakeYard(20, 20);
    controller->Initialize();
    Follow({-6, 0, 3});
    StepSeconds(3);

    const Edges e = YardEdges();
    constexpr float kPixel = 1.0f;
    EXPECT_GE(e.left, -kPixel);
    EXPECT_LE(e.right, Width() + kPixel);
    EXPECT_GE(e.bottom, -kPixel);
    EXPECT_LE(e.top, Height() + kPixel);
    const bool across = e.left < kPixel && e.right > Width() - kPixel;
    const bool upwards = e.bottom < kPixel && e.top > Height() - kPixel;
    EXPECT_TRUE(across || upwards) << e.left << " " << e.right << " " << e.bottom << " " << e.top;

    const Vector3 held = CameraPosition();
    Follow({7, 0, -8});
    StepSeconds(2);
    ExpectNear(CameraPosition(), held);
    ExpectNear(RigPosition(), {7, 0, -8});  // the rig itself still follows
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapeFramingTest,
                         ::testing::Values(ShapeCase{"TallPhone", 1080, 2340},
                                           ShapeCase{"Upright", 720, 1280},
                                           ShapeCase{"Landscape", 1280, 720},
                                           ShapeCase{"UltraWide", 2560, 1080},
                                           ShapeCase{"Square", 1000, 1000}),
                         [](const auto& info) { return info.param.name; });

// A yard too big for the farthest view: the camera stays at that distance
// and follows its target, never moving more in a frame than the rig does,
// but stops where the yard's corners meet the screen's edges.
TEST_F(CameraFramingTest, AYardTooBigIsFollowedUpToItsEdges) {
    Screen::SetSize(1280, 720);
    MakeYard(40, 40);
    controller->SetDistanceLimits(8, 20);
    controller->SetDelayFollow(0);
    controller->Initialize();
    Follow({0, 0, 0});
    StepSeconds(1);
    EXPECT_FLOAT_EQ(controller->ViewDistance(), 20);
    auto at = ScreenPoint(*cam, player->transform().Position());
    ASSERT_TRUE(at);
    EXPECT_NEAR(at->x, Width() / 2, 1) << "the target in the middle";
    EXPECT_NEAR(at->y, Height() / 2, 1);

    Follow({19, 0, 19});
    Vector3 lastCamera = CameraPosition(), lastRig = RigPosition();
    for (int frame = 0; frame < 3 * kFramesPerSecond; ++frame) {
        StepFrames(1);
        EXPECT_LE(Platform::Distance(CameraPosition(), lastCamera),
                  Platform::Distance(RigPosition(), lastRig) + 1e-4f)
            << "frame " << frame;
        lastCamera = CameraPosition();
        lastRig = RigPosition();
    }
    const Edges e = YardEdges();
    EXPECT_NEAR(e.right, Width(), 1) << "the yard reaches the screen's edge toward its corner";
    EXPECT_NEAR(e.top, Height(), 1);
    EXPECT_LT(e.left, 0) << "and goes on past the other edges";
    EXPECT_LT(e.bottom, 0);
    at = ScreenPoint(*cam, player->transform().Position());
    ASSERT_TRUE(at);
    EXPECT_GT(at->x, Width() / 2) << "the target in view, toward its corner";
    EXPECT_LT(at->x, Width());
    EXPECT_GT(at->y, Height() / 2);
    EXPECT_LT(at->y, Height());
}

// A phone turned: the new shape is framed on the frame it arrives, holds, and
// turning back brings back the view there was.
TEST_F(CameraFramingTest, ATurnedScreenIsFramedAtOnceAndTurningBackRestoresTheView) {
    Screen::SetSize(720, 1280);
    MakeYard(20, 20);
    controller->Initialize();
    Follow({-6, 0, 3});
    StepSeconds(3);
    const Vector3 upright = CameraPosition();
    const float uprightDistance = controller->ViewDistance();

    Screen::SetSize(1280, 720);
    const Edges e = YardEdges();
    EXPECT_GE(e.left, -1);
    EXPECT_LE(e.right, Width() + 1);
    EXPECT_GE(e.bottom, -1);
    EXPECT_LE(e.top, Height() + 1);
    EXPECT_LT(controller->ViewDistance(), uprightDistance) << "a wide screen shows a yard nearer";
    const Vector3 landscape = CameraPosition();
    StepSeconds(1);
    ExpectNear(CameraPosition(), landscape);

    Screen::SetSize(720, 1280);
    ExpectNear(CameraPosition(), upright);
}

struct CloseUpCase {
    const char* name;
    float yard;
    Vector3 target;
    bool comesNear;  // false: the yard's framing is already nearer than a close-up
};

void PrintTo(const CloseUpCase& c, std::ostream* os) {
    *os << c.name;
}

class CloseUpTest : public CameraFramingTest, public ::testing::WithParamInterface<CloseUpCase> {};

// The close-up eases in, never farther than the framing was, and looks at
// its target through the narrower view.
TEST_P(CloseUpTest, TheCloseUpEasesNearTheTarget) {
    const CloseUpCase& c = GetParam();
    Screen::SetSize(720, 1280);
    MakeYard(c.yard, c.yard);
    controller->Initialize();
    Follow(c.target);
    StepSeconds(3);
    const float before = controller->ViewDistance();

    controller->Zoom();
    StepFrames(1);
    EXPECT_LT(std::abs(controller->ViewDistance() - before), 1) << "eased, not set";
    StepSeconds(3);
    EXPECT_NEAR(cam->FieldOfView(), CameraController::kZoomFieldOfView, 0.1f);
    if (!c.comesNear) {
        EXPECT_NEAR(controller->ViewDistance(), before, 1e-3f);
        return;
    }
    const Vector3 toTarget = player->transform().Position() - CameraPosition();
    EXPECT_NEAR(glm::dot(toTarget, cam->transform().Forward()), 16, 0.05f);
    const auto at = ScreenPoint(*cam, player->transform().Position());
    ASSERT_TRUE(at);
    EXPECT_NEAR(at->x, Width() / 2, 1);
    EXPECT_NEAR(at->y, Height() / 2, 1);
}

INSTANTIATE_TEST_SUITE_P(
    CloseUps, CloseUpTest,
    ::testing::Values(CloseUpCase{"FarFramedYardComesNear", 20, {-2, 0, 1}, true},
                      CloseUpCase{"NearFramedYardStaysAsNear", 5, {0, 0, 0}, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(CameraFramingTest, WithoutAPlayAreaTheMainCameraKeepsItsPlaceUnderTheRig) {
    controller->Initialize();
    Follow({3, 0, 4});
    StepSeconds(3);
    ExpectNear(cam->transform().LocalPosition(), {0, 12, -9});
    EXPECT_FLOAT_EQ(controller->ViewDistance(), 0);
}

TEST_F(CameraFramingTest, APlayAreaWithoutABoxSaysSoAndFramesNothing) {
    GameObject* level = Create("Level");
    rig->SetParent(level);
    Create("Floor", level)->AddComponent<PlayArea>();
    controller->Initialize();
    EXPECT_TRUE(log.Contains(
        LogLevel::Error, "Level/Floor (PlayArea) marks no ground: its object has no BoxCollider"));
    EXPECT_TRUE(controller->Frame().empty());
    ExpectNear(cam->transform().LocalPosition(), {0, 12, -9});
}

}  // namespace
}  // namespace GameViewsTests
