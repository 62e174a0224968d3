// The walking direction the joystick gives the player character: relative to
// the main camera on the ground plane, from whichever device steers, and
// handed to the first-person camera instead while that one is on.
#include <gtest/gtest.h>

#include <ostream>

#include "framework/core/ServiceLocator.hpp"
#include "game/ui/InputJoystick.hpp"
#include "game/ui/OnScreenJoystick.hpp"
#include "game/views/CameraRigFixture.hpp"
#include "platform/input/Input.hpp"

namespace GameUiTests {
namespace {

using namespace Platform;
using GameViewsTests::ExpectNear;
using Lurkwood::UI::InputJoystick;
using Lurkwood::UI::OnScreenJoystick;
using Vantoril::GameCore::ServiceLocator;

// The rig registered as the level does, and a HUD root holding the joystick
// with the on-screen stick below it.
class InputJoystickTest : public GameViewsTests::CameraRigTest {
protected:
    void SetUp() override {
        CameraRigTest::SetUp();
        controller->Initialize();
        ServiceLocator::Register<Lurkwood::Views::CameraController>(controller);
        hud = Create("Hud");
        joystick = hud->AddComponent<InputJoystick>();
        stick = Create("Stick", hud)->AddComponent<OnScreenJoystick>();
        StepFrames(1);
    }
    void Look(const Vector3& euler) { cam->transform().SetEulerAngles(euler); }
    // One frame with this scripted stick, read as the character reads it.
    Vector3 DirectionFor(const Vector2& input) {
        Input::SetScriptedJoystick(input);
        StepFrames(1);
        joystick->GetInput();
        return joystick->Direction();
    }

    GameObject* hud = nullptr;
    InputJoystick* joystick = nullptr;
    OnScreenJoystick* stick = nullptr;
};

struct ViewCase {
    const char* name;
    Vector3 cameraEuler;  // pitch, yaw, roll
    Vector2 input;
    Vector3 expected;
};

void PrintTo(const ViewCase& c, std::ostream* os) {
    *os << c.name;
}

class JoystickDirectionTest : public InputJoystickTest,
                              public ::testing::WithParamInterface<ViewCase> {};

TEST_P(JoystickDirectionTest, StickIsTurnedIntoTheCamerasView) {
    joystick->Initialize();
    Look(GetParam().cameraEuler);
    ExpectNear(DirectionFor(GetParam().input), GetParam().expected, 1e-4f);
}

constexpr float kHalfDiagonal = 0.35355339f;

INSTANTIATE_TEST_SUITE_P(
    Views, JoystickDirectionTest,
    ::testing::Values(
        ViewCase{"LevelCamera", {0, 0, 0}, {0, 1}, {0, 0, 1}},
        ViewCase{"TiltedDownForwardIsFlattened", {55, 0, 0}, {0, 1}, {0, 0, 1}},
        ViewCase{"TurnedRightForward", {55, 90, 0}, {0, 1}, {1, 0, 0}},
        ViewCase{"TurnedRightSideways", {55, 90, 0}, {1, 0}, {0, 0, -1}},
        ViewCase{"TurnedAroundDiagonal", {30, 180, 0}, {0.6f, 0.8f}, {-0.6f, 0, -0.8f}},
        ViewCase{
            "HalfTiltWalksHalfAsFar", {55, 45, 0}, {0, 0.5f}, {kHalfDiagonal, 0, kHalfDiagonal}},
        ViewCase{"StraightDownUsesTheTopOfTheScreen", {90, 90, 0}, {0, 1}, {1, 0, 0}},
        // Only the forward is flattened: sideways follows the camera's own
        // right axis, tilted by a roll.
        ViewCase{"RolledCameraWalksAlongItsTiltedRight", {0, 0, 30}, {1, 0}, {0.8660254f, 0.5f, 0}},
        ViewCase{"RolledCameraKeepsTheFlattenedForward", {40, 0, 25}, {0, 1}, {0, 0, 1}},
        ViewCase{"NoTiltNoDirection", {55, 90, 0}, {0, 0}, {0, 0, 0}}),
    [](const auto& info) { return info.param.name; });

TEST_F(InputJoystickTest, InitializeFindsTheStickBelowAndTheRigInTheRegistry) {
    joystick->Initialize();
    EXPECT_EQ(joystick->Joystick(), stick);
    EXPECT_EQ(joystick->CameraRig(), controller);
}

TEST_F(InputJoystickTest, DirectionReturnsToZeroWhenTheStickIsLetGo) {
    Look({55, 90, 0});
    ExpectNear(DirectionFor({0, 1}), {1, 0, 0});
    ExpectNear(DirectionFor({0, 0}), {0, 0, 0});
}

TEST_F(InputJoystickTest, FirstPersonCameraTakesTheStickAndTheCharacterStands) {
    controller->ToggleFpsCamera(true);
    const Vector3 start = fpsCam->transform().Position();
    for (int frame = 0; frame < 30; ++frame) ExpectNear(DirectionFor({0, 1}), {0, 0, 0});
    // Half a second at three units per second along its level forward.
    ExpectNear(fpsCam->transform().Position() - start, {0, 0, 1.5f});

    controller->ToggleFpsCamera(false);
    ExpectNear(DirectionFor({0, 1}), {0, 0, 1});
}

TEST_F(InputJoystickTest, KeysAndTheOnScreenStickSteerThroughTheWidget) {
    Look({55, 90, 0});
    Input::KeyDown(Key::W);
    StepFrames(1);
    joystick->GetInput();
    ExpectNear(joystick->Direction(), {1, 0, 0});

    // A finger on the stick, pulled a full radius to the left, overrides the key.
    Input::PointerDown(1, {540, 600});
    Input::PointerMove(1, {540 - 108, 600});
    StepFrames(1);
    joystick->GetInput();
    EXPECT_TRUE(stick->Held());
    ExpectNear(joystick->Direction(), {0, 0, 1});
}

TEST_F(InputJoystickTest, HiddenStickCannotBeGrabbedButKeysStillSteer) {
    stick->gameObject().SetActive(false);
    Input::PointerDown(1, {540, 600});
    Input::PointerMove(1, {540 + 108, 600});
    StepFrames(1);
    joystick->GetInput();
    EXPECT_FALSE(stick->Held());
    ExpectNear(joystick->Direction(), {0, 0, 0});

    Input::KeyDown(Key::D);
    StepFrames(1);
    joystick->GetInput();
    ExpectNear(joystick->Direction(), {1, 0, 0});
}

TEST_F(InputJoystickTest, StickAreaAndRadiusComeFromTheWidget) {
    stick->SetRadius(0.2f);  // 216 pixels on the 1080-pixel side
    stick->SetArea({0, 0}, {1, 0.5f});
    Input::PointerDown(1, {540, 2000});  // the upper half is not the stick's
    Input::PointerDown(2, {540, 600});
    Input::PointerMove(2, {540, 600 + 108});
    StepFrames(1);
    EXPECT_FLOAT_EQ(Input::Joystick().y, 0.5f);
    ExpectNear(Vector3(stick->Knob(), 0), {540, 708, 0});
}

class InputJoystickWithoutRigTest : public Testing::FrameworkTest {
protected:
    void SetUp() override {
        Screen::Reset();
        FrameworkTest::SetUp();
        hud = Create("Hud");
        joystick = hud->AddComponent<InputJoystick>();
        StepFrames(1);
    }
    void TearDown() override {
        FrameworkTest::TearDown();
        Screen::Reset();
    }
    Vector3 Steer(const Vector2& input) {
        Input::SetScriptedJoystick(input);
        StepFrames(1);
        joystick->GetInput();
        return joystick->Direction();
    }
    GameObject* hud = nullptr;
    InputJoystick* joystick = nullptr;
};

TEST_F(InputJoystickWithoutRigTest, WorldAxesStandInUntilARigIsRegistered) {
    joystick->Initialize();
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Hud (InputJoystick) has no OnScreenJoystick below it"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Lurkwood.Views.CameraController not registered"));
    ExpectNear(Steer({0.6f, 0.8f}), {0.6f, 0, 0.8f});

    // The level's rig arrives after the HUD.
    GameObject* rig = Create("Rig");
    auto* controller = rig->AddComponent<Lurkwood::Views::CameraController>();
    GameObject* main = Create("Main", rig);
    auto* cam = main->AddComponent<Camera>();
    main->transform().SetEulerAngles({50, -90, 0});
    controller->SetCameras(cam, nullptr);
    controller->Initialize();
    ServiceLocator::Register<Lurkwood::Views::CameraController>(controller);
    ExpectNear(Steer({0, 1}), {-1, 0, 0});
    EXPECT_EQ(joystick->CameraRig(), controller);
}

TEST_F(InputJoystickWithoutRigTest, GetInputBeforeInitializeStillSteers) {
    ExpectNear(Steer({0, -1}), {0, 0, -1});
}

}  // namespace
}  // namespace GameUiTests
