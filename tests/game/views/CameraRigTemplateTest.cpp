// The camera components as data files author them: type names, fields and
// references, and the values the loader refuses.
#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "framework/utils/CameraExtra.hpp"
#include "game/views/CameraController.hpp"
#include "game/views/KeepFollow.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Screen.hpp"
#include "platform/templates/Instantiate.hpp"
#include "platform/templates/TemplateError.hpp"
#include "platform/templates/TemplateLibrary.hpp"
#include "support/EngineFixture.hpp"

namespace GameViewsTests {
namespace {

using namespace Platform;
using Lurkwood::Views::CameraController;
using Lurkwood::Views::KeepFollow;

// The controller and the marker refer to other objects by name. The 60 degree view is authored for
// a 9:16 screen, and `CameraExtra` widens it on narrower ones. At 1080 by 2340 the half-angle
// tangent grows from 0.577 to 0.577 * 0.5625 / 0.4615 = 0.704, which gives the 70.3 degrees
// expected below.
constexpr const char* kRig = R"({
  "name": "CameraRig",
  "components": [ { "type": "CameraController", "delayFollow": 2, "cam": "Main", "fpsCam": "Fps" } ],
  "children": [
    { "name": "Main", "position": [0, 12, -9], "rotation": [55, 0, 0], "components": [
      { "type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.5, "farClipPlane": 200 },
      { "type": "CameraExtra", "minReferenceAspect": [9, 16], "keepMaxHorizontalFov": false } ] },
    { "name": "Fps", "components": [ { "type": "Camera", "orthographic": true, "orthographicSize": 7 } ] },
    { "name": "Marker", "components": [ { "type": "KeepFollow", "target": "Main", "offset": [0, -1, 0] } ] }
  ]
})";

class CameraRigTemplateTest : public Testing::EngineTest {
protected:
    // The component types are registered before any test loads a template, because the JSON names
    // them by string. The screen size is global, so it is reset both here and in `TearDown`.
    void SetUp() override {
        Screen::Reset();
        EngineTest::SetUp();
        RegisterRenderComponents();
        Vantoril::Utils::RegisterCameraExtra();
        Lurkwood::Views::RegisterCameraComponents();
        // The process id keeps test processes that run at the same time out of each other's files.
        root = std::filesystem::temp_directory_path() /
               ("lurkwood-camera-rig-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "prefabs");
        Write("camera_rig", kRig);
    }
    void TearDown() override {
        std::error_code ec;
        // The overload with an error code does not throw on a file system error, so a failed
        // removal cannot fail the test.
        std::filesystem::remove_all(root, ec);
        EngineTest::TearDown();
        Screen::Reset();
    }
    // The stream is a temporary, so the file is flushed and closed at the end of the statement and
    // a `Load` right after it reads the full text. Writing the same name again replaces the file.
    void Write(const std::string& name, const std::string& json) {
        std::ofstream(root / "prefabs" / (name + ".json")) << json;
    }
    std::filesystem::path root;
};

TEST_F(CameraRigTemplateTest, RigReadsItsFieldsAndFindsItsCameras) {
    TemplateLibrary library(root);
    GameObject* rig = Instantiate(*library.Load("prefabs/camera_rig"));
    auto* controller = rig->GetComponent<CameraController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_FLOAT_EQ(controller->DelayFollow(), 2);
    ASSERT_NE(controller->Cam(), nullptr);
    // Comparing with `rig->Find` shows that the name was resolved to the camera inside this
    // instance.
    EXPECT_EQ(&controller->Cam()->gameObject(), rig->Find("Main"));
    ASSERT_NE(controller->FpsCam(), nullptr);
    EXPECT_EQ(&controller->FpsCam()->gameObject(), rig->Find("Fps"));

    const Camera* main = controller->Cam();
    EXPECT_FLOAT_EQ(main->NearClipPlane(), 0.5f);
    EXPECT_FLOAT_EQ(main->FarClipPlane(), 200);
    // Adapted on waking to the default tall phone screen.
    EXPECT_NEAR(main->FieldOfView(), 70.3f, 0.05f);
    EXPECT_TRUE(controller->FpsCam()->Orthographic());
    EXPECT_FLOAT_EQ(controller->FpsCam()->OrthographicSize(), 7);

    auto* follow = rig->Find("Marker")->GetComponent<KeepFollow>();
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->Target(), rig->Find("Main"));
    // The marker takes its place during a frame, not on loading. `Main` is at height 12 and the
    // offset is -1, hence 11.
    StepFrames(1);
    EXPECT_NEAR(rig->Find("Marker")->transform().Position().y, 11, 1e-4f);
}

// A window resized or a phone turned: the view adapts to the new aspect from
// its authored one, and the rig holds the adapted view instead of easing back
// to the one it started with, unless the close-up was asked for.
TEST_F(CameraRigTemplateTest, AResizedScreenAdaptsTheViewAndTheRigHoldsIt) {
    TemplateLibrary library(root);
    GameObject* rig = Instantiate(*library.Load("prefabs/camera_rig"));
    auto* controller = rig->GetComponent<CameraController>();
    controller->Initialize();
    controller->SetDelayFollow(0);
    // Following something, the rig eases the view towards its zoom each frame.
    controller->SetTarget(&Create("Player")->transform());
    Camera* main = controller->Cam();
    ASSERT_NEAR(main->FieldOfView(), 70.3f, 0.05f);

    // At 16:9 the screen is wider than the 9:16 reference, so the authored 60 degrees applies
    // unwidened. The check comes before any frame is stepped, so the view must adapt within this
    // call.
    Screen::SetSize(1280, 720);
    EXPECT_NEAR(main->FieldOfView(), 60, 1e-3f);
    // The rig's own goal has to change with the screen. If it still aimed for 70.3, these frames
    // would ease the view away from 60.
    StepFrames(60);
    EXPECT_NEAR(main->FieldOfView(), 60, 1e-3f);
    EXPECT_NEAR(controller->TargetZoom(), 60, 1e-3f);

    // Returning to 70.3 shows that the view is worked out from the authored 60 each time and that
    // resizing does not accumulate.
    Screen::SetSize(1080, 2340);
    StepFrames(60);
    EXPECT_NEAR(main->FieldOfView(), 70.3f, 0.05f);

    // Once the close-up has been asked for, a new screen size must leave the goal at the zoom
    // value, though the same resize moved it to 60 earlier.
    controller->Zoom();
    Screen::SetSize(1280, 720);
    EXPECT_FLOAT_EQ(controller->TargetZoom(), CameraController::kZoomFieldOfView);
    StepFrames(120);
    EXPECT_NEAR(main->FieldOfView(), CameraController::kZoomFieldOfView, 0.5f);
}

struct BadField {
    const char* name;
    const char* component;  // JSON of one component on a bare object
};

void PrintTo(const BadField& c, std::ostream* os) {
    *os << c.name;
}

class CameraFieldRejectionTest : public CameraRigTemplateTest,
                                 public ::testing::WithParamInterface<BadField> {};

// The error comes from `Load`, before anything is instantiated. Only its type is checked, not
// which field caused it, so a new row should break a single rule or it may pass for the wrong
// reason.
TEST_P(CameraFieldRejectionTest, LoaderRefusesIt) {
    // The prefix is made a `std::string` because two C strings cannot be joined with `+`.
    Write("bad",
          std::string(R"({ "name": "Bad", "components": [ )") + GetParam().component + " ] }");
    TemplateLibrary library(root);
    EXPECT_THROW(library.Load("prefabs/bad"), TemplateError);
}

// Several rows sit exactly on a limit and show that the limit itself is refused: a nearest
// distance of 0, a top margin of 0.5 and a field of view of 0. `FarthestBeforeNearest` and
// `FarBeforeNear` need two fields compared with each other, so checking each field alone would not
// catch them. An aspect of 9 to 0 would mean dividing by zero, and the misspelled `ofset` must be
// an error instead of being silently skipped.
INSTANTIATE_TEST_SUITE_P(
    Fields, CameraFieldRejectionTest,
    ::testing::Values(
        BadField{"NegativeDelay", R"({ "type": "CameraController", "delayFollow": -1 })"},
        BadField{"NoNearestDistance", R"({ "type": "CameraController", "minDistance": 0 })"},
        BadField{"FarthestBeforeNearest",
                 R"({ "type": "CameraController", "minDistance": 20, "maxDistance": 10 })"},
        BadField{"NoCloseUpDistance", R"({ "type": "CameraController", "closeUpDistance": -2 })"},
        BadField{"MarginOverHalfTheScreen", R"({ "type": "CameraController", "marginTop": 0.5 })"},
        BadField{"PlayAreaBelowItsFloor", R"({ "type": "PlayArea", "height": -1 })"},
        BadField{"FlatFieldOfView", R"({ "type": "Camera", "fieldOfView": 0 })"},
        BadField{"FarBeforeNear", R"({ "type": "Camera", "nearClipPlane": 5, "farClipPlane": 1 })"},
        BadField{"ZeroHeightAspect", R"({ "type": "CameraExtra", "minReferenceAspect": [9, 0] })"},
        BadField{"MisspelledField", R"({ "type": "KeepFollow", "ofset": [0, 1, 0] })"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace GameViewsTests
