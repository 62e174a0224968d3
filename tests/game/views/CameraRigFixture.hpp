#pragma once
// A camera rig as levels author it: the rig at the origin, the main camera
// high behind it looking down at the ground, and the first-person camera,
// both under the rig; plus a target to follow, on a portrait phone screen.
#include <functional>

#include "game/views/CameraController.hpp"
#include "game/views/ScreenPoint.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Screen.hpp"
#include "support/FrameworkFixture.hpp"

namespace GameViewsTests {

using namespace Platform;
using Lurkwood::Views::CameraController;

inline constexpr int kFramesPerSecond = 60;

// Runs a callback in Update, for moves made during the frame.
class EachFrame : public Component {
public:
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

class CameraRigTest : public Testing::FrameworkTest {
protected:
    void SetUp() override {
        Screen::Reset();
        FrameworkTest::SetUp();
        rig = Create("CameraRig");
        controller = rig->AddComponent<CameraController>();
        GameObject* main = Create("Main", rig);
        main->transform().SetLocalPosition({0, 12, -9});
        main->transform().SetLocalEulerAngles({55, 0, 0});
        cam = main->AddComponent<Camera>();
        GameObject* fps = Create("Fps", rig);
        fps->transform().SetLocalPosition({0, 1.5f, 0});
        fpsCam = fps->AddComponent<Camera>();
        controller->SetCameras(cam, fpsCam);
        player = Create("Player");
        StepFrames(1);
    }
    void TearDown() override {
        FrameworkTest::TearDown();
        Screen::Reset();
    }
    void StepSeconds(float seconds) {
        StepFrames(static_cast<int>(seconds * kFramesPerSecond + 0.5f));
    }
    Vector3 RigPosition() const { return rig->transform().Position(); }

    GameObject* rig = nullptr;
    CameraController* controller = nullptr;
    Camera* cam = nullptr;
    Camera* fpsCam = nullptr;
    GameObject* player = nullptr;
};

inline void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace GameViewsTests
