#include <gtest/gtest.h>

#include "platform/render/Camera.hpp"
#include "platform/render/Screen.hpp"
#include "support/EngineFixture.hpp"

namespace RenderTests {
namespace {

using namespace Platform;

class CameraTest : public Testing::EngineTest {
protected:
    void TearDown() override {
        EngineTest::TearDown();
        Screen::Reset();
    }
    // Clip-space position divided through, for a world point.
    Vector3 Ndc(const Camera& camera, const Vector3& world) {
        const Vector4 clip =
            camera.ProjectionMatrix() * camera.WorldToCameraMatrix() * Vector4(world, 1);
        return Vector3(clip) / clip.w;
    }
};

TEST_F(CameraTest, AspectFollowsTheScreen) {
    auto* camera = Create("Camera")->AddComponent<Camera>();
    Screen::SetSize(1920, 1080);
    EXPECT_NEAR(camera->Aspect(), 16.0f / 9.0f, 1e-6f);
}

TEST_F(CameraTest, SettersKeepTheViewValid) {
    auto* camera = Create("Camera")->AddComponent<Camera>();
    camera->SetFieldOfView(500);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), Camera::kMaxFieldOfView);
    camera->SetFieldOfView(-3);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), Camera::kMinFieldOfView);
    camera->SetClipPlanes(0, -1);
    EXPECT_GT(camera->NearClipPlane(), 0);
    EXPECT_GT(camera->FarClipPlane(), camera->NearClipPlane());
}

TEST_F(CameraTest, ProjectsWhatItLooksAtToTheMiddleAndTheVerticalEdgeAtHalfTheView) {
    GameObject* object = Create("Camera");
    auto* camera = object->AddComponent<Camera>();
    camera->SetFieldOfView(90);
    object->transform().SetPosition({2, 3, 4});
    object->transform().SetEulerAngles({0, 90, 0});  // looking along +X

    const Vector3 ahead = Ndc(*camera, {12, 3, 4});
    EXPECT_NEAR(ahead.x, 0, 1e-5f);
    EXPECT_NEAR(ahead.y, 0, 1e-5f);
    EXPECT_GT(ahead.z, -1);
    EXPECT_LT(ahead.z, 1);
    // 45 degrees above the view axis is the top edge of a 90-degree view.
    EXPECT_NEAR(Ndc(*camera, {12, 13, 4}).y, 1, 1e-4f);
    // The camera's right (-Z here, after the turn) is to the right on screen.
    EXPECT_GT(Ndc(*camera, {12, 3, 3}).x, 0);
    // Behind the camera is outside the depth range.
    const Vector4 behind =
        camera->ProjectionMatrix() * camera->WorldToCameraMatrix() * Vector4(-8, 3, 4, 1);
    EXPECT_LT(behind.w, 0);
}

}  // namespace
}  // namespace RenderTests
