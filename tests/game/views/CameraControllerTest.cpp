// The camera rig: its opening pause, the follow on the ground plane, target
// changes, the end-of-level zoom and the first-person camera.
#include <gtest/gtest.h>

#include <ostream>

#include <vector>

#include "game/views/CameraRigFixture.hpp"

namespace GameViewsTests {
namespace {

// `expected` is the target position plus the offset, with the height replaced by zero.
struct FollowCase {
    const char* name;
    Vector3 targetPosition;
    Vector3 offset;
    Vector3 expected;
};

void PrintTo(const FollowCase& c, std::ostream* os) {
    *os << c.name;
}

class CameraFollowTest : public CameraRigTest, public ::testing::WithParamInterface<FollowCase> {};

// The delay is left at its default of one second, or 60 frames. The first step rounds to 57
// frames, just short of it, and the next 180 leave ample time to settle within the tolerance of
// 0.001.
TEST_P(CameraFollowTest, RigWaitsOutItsDelayThenSettlesOnTheGroundBelowTheTarget) {
    const FollowCase& c = GetParam();
    controller->Initialize();
    player->transform().SetPosition(c.targetPosition);
    controller->SetTarget(&player->transform(), c.offset);

    StepSeconds(0.95f);
    ExpectNear(RigPosition(), {0, 0, 0});
    StepSeconds(3);
    ExpectNear(RigPosition(), c.expected);
}

// In `BelowGroundStaysAtZero`, x is -2 + 1 = -1 and z is 1 + 0 = 1, while the height of -3 - 1 =
// -4 is dropped for 0. `OffsetHeightIsIgnored` drops a positive height of 5 in the same way and
// keeps z at 4 + 0.5 = 4.5.
INSTANTIATE_TEST_SUITE_P(
    Follow, CameraFollowTest,
    ::testing::Values(FollowCase{"OnTheGround", {3, 0, 4}, {0, 0, 0}, {3, 0, 4}},
                      FollowCase{
                          "RaisedFloorDoesNotLiftTheRig", {3, 2.5f, 4}, {0, 0, 0}, {3, 0, 4}},
                      FollowCase{"OffsetHeightIsIgnored", {3, 0, 4}, {0, 5, 0.5f}, {3, 0, 4.5f}},
                      FollowCase{"BelowGroundStaysAtZero", {-2, -3, 1}, {1, -1, 0}, {-1, 0, 1}}),
    [](const auto& info) { return info.param.name; });

// The two counts bracket the end of the delay with two frames of slack on each side: 2.5 seconds
// is 150 frames, hence 148 and 152. Without a delay the rig must move on the very first frame.
struct DelayCase {
    const char* name;
    float delayFollow;
    int stillFrames;   // frames after Initialize that must not move the rig
    int movingFrames;  // by then it has moved
};

void PrintTo(const DelayCase& c, std::ostream* os) {
    *os << c.name;
}

class CameraDelayTest : public CameraRigTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(CameraDelayTest, RigHoldsStillForItsDelay) {
    controller->SetDelayFollow(GetParam().delayFollow);
    controller->Initialize();
    controller->SetTarget(&player->transform());
    // The target is far enough away that even the first eased frames carry the rig past the 0.01
    // threshold checked below.
    player->transform().SetPosition({0, 0, 10});

    StepFrames(GetParam().stillFrames);
    ExpectNear(RigPosition(), {0, 0, 0});
    // Both counts start at `Initialize`, so only the difference is stepped here, 62 - 58 = 4
    // frames for the default delay.
    StepFrames(GetParam().movingFrames - GetParam().stillFrames);
    EXPECT_GT(RigPosition().z, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Delays, CameraDelayTest,
                         ::testing::Values(DelayCase{"None", 0, 0, 1},
                                           DelayCase{"DefaultSecond", 1, 58, 62},
                                           DelayCase{"Longer", 2.5f, 148, 152}),
                         [](const auto& info) { return info.param.name; });

TEST_F(CameraRigTest, FollowEasesInWithoutOvershooting) {
    controller->SetDelayFollow(0);
    controller->Initialize();
    controller->SetTarget(&player->transform());
    player->transform().SetPosition({6, 0, 0});

    // Entry `i` holds the position after `i + 1` frames, so `xs[18]` is taken 19 frames in,
    // roughly 0.32 seconds.
    std::vector<float> xs;
    for (int frame = 0; frame < 3 * kFramesPerSecond; ++frame) {
        StepFrames(1);
        xs.push_back(RigPosition().x);
    }
    EXPECT_LT(xs[0], 1) << "no jump on the first frame";
    EXPECT_GT(xs[18], 1) << "well on its way after the smoothing time";
    EXPECT_LT(xs[18], 5.5f);
    // Two rules together exclude a springy follow: x never falls from one frame to the next, and
    // it never exceeds 6, with no tolerance on either.
    for (std::size_t i = 1; i < xs.size(); ++i) {
        EXPECT_GE(xs[i], xs[i - 1]) << "frame " << i;
        EXPECT_LE(xs[i], 6.0f) << "frame " << i;
    }
    EXPECT_NEAR(xs.back(), 6, 1e-3f);
}

TEST_F(CameraRigTest, NoFollowBeforeInitialize) {
    controller->SetTarget(&player->transform());
    player->transform().SetPosition({4, 0, 4});
    // Two seconds is longer than the default delay, so the rig stands still because `Initialize`
    // was not called and not because it is waiting.
    StepSeconds(2);
    ExpectNear(RigPosition(), {0, 0, 0});
}

TEST_F(CameraRigTest, NewTargetTakesOverAndNoTargetHoldsTheRig) {
    GameObject* pursuer = Create("Pursuer");
    pursuer->transform().SetPosition({-5, 0, 8});
    player->transform().SetPosition({2, 0, 2});
    controller->Initialize();
    controller->SetTarget(&player->transform());
    StepSeconds(3);
    ExpectNear(RigPosition(), {2, 0, 2});

    controller->SetTarget(&pursuer->transform());
    StepSeconds(3);
    ExpectNear(RigPosition(), {-5, 0, 8});

    controller->SetTarget(nullptr);
    // The former target moves after it has been let go. A rig that still held on to it would drift
    // toward (9, 0, 9).
    pursuer->transform().SetPosition({9, 0, 9});
    StepSeconds(1);
    ExpectNear(RigPosition(), {-5, 0, 8});
}

TEST_F(CameraRigTest, DestroyedTargetLeavesTheRigWhereItIs) {
    player->transform().SetPosition({2, 0, 2});
    controller->SetDelayFollow(0);
    controller->Initialize();
    controller->SetTarget(&player->transform());
    StepSeconds(3);
    // The controller is not told that its target is gone. It must notice by itself, report a null
    // target and get through the following frames without touching the destroyed transform.
    DestroyImmediate(player);
    StepSeconds(1);
    ExpectNear(RigPosition(), {2, 0, 2});
    EXPECT_EQ(controller->Target(), nullptr);
}

TEST_F(CameraRigTest, FieldOfViewHoldsItsStartUntilZoomThenEasesToFortyFiveWhileFollowing) {
    // Set before `Initialize` because the value found there becomes the one the rig holds until
    // `Zoom`.
    cam->SetFieldOfView(70.3f);  // as adapted to a tall phone before the rig starts
    controller->Initialize();
    controller->SetTarget(&player->transform());
    StepSeconds(1.5f);
    // Moves the target once the delay is over, so the exact comparison below is made while the rig
    // is following and shows that following alone leaves the view unchanged.
    player->transform().SetPosition({4, 0, 0});
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(cam->FieldOfView(), 70.3f);

    controller->Zoom();
    std::vector<float> fovs;
    for (int frame = 0; frame < 2 * kFramesPerSecond; ++frame) {
        StepFrames(1);
        fovs.push_back(cam->FieldOfView());
    }
    // The whole way is 70.3 - 45 = 25.3 degrees, and the first frame may cover less than 2.3 of
    // them.
    EXPECT_LT(fovs[0], 70.3f);
    EXPECT_GT(fovs[0], 68) << "eased, not set";
    for (std::size_t i = 1; i < fovs.size(); ++i) EXPECT_LE(fovs[i], fovs[i - 1]);
    EXPECT_NEAR(fovs.back(), 45, 0.05f);
    ExpectNear(RigPosition(), {4, 0, 0}, 0.01f);
}

TEST_F(CameraRigTest, InitializeFreesTheFirstPersonCameraAndSwitchesItOff) {
    // Taken while the camera is still a child of the rig. Detaching must keep this world position.
    const Vector3 fpsWorld = fpsCam->transform().Position();
    controller->Initialize();
    EXPECT_EQ(fpsCam->gameObject().Parent(), nullptr);
    ExpectNear(fpsCam->transform().Position(), fpsWorld);
    EXPECT_TRUE(cam->Enabled());
    EXPECT_FALSE(fpsCam->Enabled());
    EXPECT_FALSE(controller->FpsCameraOn());

    controller->ToggleFpsCamera(true);
    EXPECT_FALSE(cam->Enabled());
    EXPECT_TRUE(fpsCam->Enabled());
    EXPECT_TRUE(controller->FpsCameraOn());

    // The rig no longer carries it.
    player->transform().SetPosition({5, 0, 5});
    controller->SetTarget(&player->transform());
    StepSeconds(3);
    ExpectNear(fpsCam->transform().Position(), fpsWorld);
}

// Forward tilt flies 3 units per second along the ground-plane forward, and sideways tilt turns 60
// degrees per second, both scaled by the stick.
struct FlyCase {
    const char* name;
    Vector3 euler;  // the first-person camera's pitch, yaw, roll
    Vector2 stick;
    Vector3 moved;             // after one second
    Vector3 flatForwardAfter;  // its ground-plane forward after one second
};

void PrintTo(const FlyCase& c, std::ostream* os) {
    *os << c.name;
}

class FpsFlightTest : public CameraRigTest, public ::testing::WithParamInterface<FlyCase> {};

TEST_P(FpsFlightTest, OneSecondOfStick) {
    const FlyCase& c = GetParam();
    controller->Initialize();
    controller->ToggleFpsCamera(true);
    Transform& t = fpsCam->transform();
    t.SetEulerAngles(c.euler);
    const Vector3 start = t.Position();
    // This is the height of the forward vector, not an angle: a pitch of 40 degrees gives about
    // -0.64. It stays constant under a pure yaw, which makes it a test for unchanged pitch.
    const float pitch = t.Forward().y;
    auto* driver = Create("Driver")->AddComponent<EachFrame>();
    StepFrames(1);  // the driver has started
    // Assigned only after the driver's first frame, so the 60 frames below make exactly one second
    // of moves, each made inside `Update`.
    driver->onUpdate = [this, &c] { controller->MoveFps(c.stick); };

    StepFrames(kFramesPerSecond);
    ExpectNear(t.Position() - start, c.moved);
    ExpectNear(Lurkwood::Views::FlatForward(t), c.flatForwardAfter);
    EXPECT_NEAR(t.Forward().y, pitch, 1e-4f) << "turning keeps the pitch";
    EXPECT_NEAR(t.Right().y, 0, 1e-4f) << "and never rolls";
}

// A full turn for one second ends at a yaw of 60 degrees, so the forward is (sin 60, 0, cos 60) =
// (0.866, 0, 0.5). Half a stick to the left gives -30 degrees and (-0.5, 0, 0.866). Half a tilt
// backwards moves 3 * -0.5 = -1.5 units.
INSTANTIATE_TEST_SUITE_P(
    Flight, FpsFlightTest,
    ::testing::Values(
        FlyCase{"ForwardThreeUnitsPerSecond", {0, 0, 0}, {0, 1}, {0, 0, 3}, {0, 0, 1}},
        FlyCase{"PitchedCameraFliesLevel", {40, 90, 0}, {0, 1}, {3, 0, 0}, {1, 0, 0}},
        FlyCase{"HalfTiltBackwards", {0, 0, 0}, {0, -0.5f}, {0, 0, -1.5f}, {0, 0, 1}},
        FlyCase{"TurnsSixtyDegreesPerSecond", {0, 0, 0}, {1, 0}, {0, 0, 0}, {0.8660254f, 0, 0.5f}},
        FlyCase{
            "PitchedTurnLeftHalfSpeed", {35, 0, 0}, {-0.5f, 0}, {0, 0, 0}, {-0.5f, 0, 0.8660254f}}),
    [](const auto& info) { return info.param.name; });

TEST_F(CameraRigTest, FlatForwardOfAViewStraightDownIsTheTopOfTheScreen) {
    Transform& t = cam->transform();
    // Looking straight down, the forward vector has no ground part to flatten, so the direction
    // has to come from the camera's up vector, which a yaw of 90 degrees turns to +x. The second
    // view, at 55 degrees, has a ground part, and the result is brought to unit length.
    t.SetEulerAngles({90, 90, 0});
    ExpectNear(Lurkwood::Views::FlatForward(t), {1, 0, 0});
    t.SetEulerAngles({55, 180, 0});
    ExpectNear(Lurkwood::Views::FlatForward(t), {0, 0, -1});
}

}  // namespace
}  // namespace GameViewsTests
