// The field-of-view keeper: the authored framing's horizontal view survives
// screens narrower or wider than the reference aspects.
#include <gtest/gtest.h>

#include <ostream>

#include "framework/utils/CameraExtra.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Screen.hpp"
#include "support/EngineFixture.hpp"

namespace UtilsTests {
namespace {

using namespace Platform;
using Vantoril::Utils::CameraExtra;

// Checks a component that adjusts its camera when it wakes, so the screen size has to be set
// before MakeCamera activates the object. Tests that set no size rely on the default screen, whose
// expected values are those of a 9:19.5 phone. The authored view is read once, and later calls to
// Apply compute from it again for whatever the screen is then.
class CameraExtraTest : public Testing::EngineTest {
protected:
    void TearDown() override {
        EngineTest::TearDown();
        // The size is global, and other tests count on the default.
        Screen::Reset();
    }
    // A camera authored with `fov` that wakes up on the current screen.
    Camera* MakeCamera(float fov, bool orthographic = false, float orthoSize = 5) {
        GameObject* object = Create("Camera");
        // Kept inactive while it is built: the keeper reads the camera on waking and must find the
        // authored values already set.
        object->SetActive(false);
        auto* camera = object->AddComponent<Camera>();
        camera->SetFieldOfView(fov);
        camera->SetOrthographic(orthographic);
        camera->SetOrthographicSize(orthoSize);
        extra = object->AddComponent<CameraExtra>();
        object->SetActive(true);
        return camera;
    }
    CameraExtra* extra = nullptr;
};

struct ScreenCase {
    const char* name;
    int width, height;
    float expectedFov;  // for an authored 60 degrees
};

// GoogleTest finds this overload by argument type and prints the name in place of the raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

class CameraExtraScreenTest : public CameraExtraTest,
                              public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(CameraExtraScreenTest, AuthoredSixtyDegreesOnThisScreen) {
    Screen::SetSize(GetParam().width, GetParam().height);
    EXPECT_NEAR(MakeCamera(60)->FieldOfView(), GetParam().expectedFov, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraExtraScreenTest,
                         ::testing::Values(
                             // A tall phone widens to the horizontal view of 9:16.
                             ScreenCase{"TallPhone9By19_5", 1080, 2340, 70.3f},
                             ScreenCase{"Reference9By16", 1080, 1920, 60},
                             ScreenCase{"Between2By3", 1000, 1500, 60},
                             ScreenCase{"Reference3By4", 1536, 2048, 60},
                             // A square window narrows to the horizontal view of 3:4.
                             ScreenCase{"Square", 1000, 1000, 46.83f}),
                         [](const auto& info) { return info.param.name; });

TEST_F(CameraExtraTest, ConversionsAreInverse) {
    // Twice the arctangent of 0.577 x 0.5625 = 0.325, which is 35.98 degrees.
    const float h = CameraExtra::VFov2HFov(60, 0.5625f);
    EXPECT_NEAR(h, 35.98f, 0.01f);
    EXPECT_NEAR(CameraExtra::HFov2VFov(h, 0.5625f), 60, 1e-3f);
}

TEST_F(CameraExtraTest, OrthographicCameraKeepsItsWidthOnATallPhone) {
    Camera* camera = MakeCamera(60, true, 5);
    // Width is size times aspect, so keeping it takes 5 x 0.5625 / 0.4615, about 6.09. The field
    // of view plays no part in this mode and stays as authored.
    EXPECT_NEAR(camera->OrthographicSize(), 5 * (9.0f / 16) / (9.0f / 19.5f), 1e-4f);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 60);
}

TEST_F(CameraExtraTest, SwitchedOffKeeperLeavesTheCameraAlone) {
    GameObject* object = Create("Camera");
    object->SetActive(false);
    auto* camera = object->AddComponent<Camera>();
    auto* keeper = object->AddComponent<CameraExtra>();
    // Switched off before the object wakes; on this default screen the keeper would otherwise have
    // widened 60 to 70.3.
    keeper->keepMinHorizontalFov = false;
    object->SetActive(true);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 60);
}

TEST_F(CameraExtraTest, ApplyingAgainStartsFromTheAuthoredView) {
    Camera* camera = MakeCamera(60);
    ASSERT_NEAR(camera->FieldOfView(), 70.3f, 0.05f);

    // Starting from the current 70.3 instead of the authored 60 would widen the view again, to
    // about 81 degrees.
    extra->Apply();  // no compounding on the same screen
    EXPECT_NEAR(camera->FieldOfView(), 70.3f, 0.05f);
    // The camera stands at 70.3 now, so reading it again would replace the authored 60 with an
    // adjusted value.
    extra->Setup(*camera);  // the authored view is read once only
    EXPECT_FLOAT_EQ(extra->OriginalFov(), 60);

    // Back at the 9:16 reference the correction vanishes, and the camera returns to exactly what
    // was authored.
    Screen::SetSize(1080, 1920);
    extra->Apply();
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 60);
}

TEST_F(CameraExtraTest, WithoutACameraItLogsAndDoesNothing) {
    // The object is active, so the component wakes as it is added and the error is logged without
    // stepping a frame.
    Create("Empty")->AddComponent<CameraExtra>();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Empty (CameraExtra) has no Camera on its object"));
}

}  // namespace
}  // namespace UtilsTests
