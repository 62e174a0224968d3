/*
 * Checks how the joystick becomes walking: direction relative to the camera, speed, turning, and
 * the states in which the stick moves nothing. Each test builds its scene from the shared fixture,
 * tilts the scripted stick or leaves it centred, steps fixed frames and compares position, heading
 * or velocity. Many also count OnPlayerMove, which shows whether the stick was acted on even where
 * the body hardly shifts. Distances are compared through Flat, so settling on the floor does not
 * count as walking.
 */
#include <gtest/gtest.h>

#include "PlayerSceneFixture.hpp"

namespace GameViewsTests {
namespace {

// The expected velocity is the stick turned by the camera's yaw, times the move speed of 5. With
// yaw -90 the camera's right is +z, so a stick of {0.5, 0} gives 0.5 * 5 = 2.5 along z.
struct WalkCase {
    const char* name;
    float cameraYaw;
    Vector2 stick;
    Vector3 expected;  // world velocity
};

class PlayerWalkTest : public PlayerSceneTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(PlayerWalkTest, WalksAlongTheStickAsTheCameraSeesIt) {
    const WalkCase& c = GetParam();
    Player2* player = Level(c.cameraYaw);
    int moves = 0;
    player->OnPlayerMove += {this, "count", [&moves] { ++moves; }};
    const Vector3 start = player->transform().Position();

    Stick(c.stick);
    Seconds(1);

    const Vector3 moved = Flat(player->transform().Position() - start);
    // The first frame only reads the stick; the body moves from the next.
    EXPECT_NEAR(moved.x, c.expected.x * (1 - kStep), 0.05f);
    EXPECT_NEAR(moved.z, c.expected.z * (1 - kStep), 0.05f);
    // A cosine of 0.97 allows about 14 degrees, since the body is turned by a joint and not set to
    // its heading at once.
    EXPECT_GT(glm::dot(player->transform().Forward(), glm::normalize(c.expected)), 0.97f);
    // One event for each of the 50 frames, including the first, in which the body has not moved
    // yet: 50 events but 49 steps of travel, 4.9 units at full tilt.
    EXPECT_EQ(moves, 50);
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, PlayerWalkTest,
    ::testing::Values(WalkCase{"AheadUnturned", 0, {0, 1}, {0, 0, 5}},
                      WalkCase{"AheadCameraRight", 90, {0, 1}, {5, 0, 0}},
                      WalkCase{"LeftCameraRight", 90, {-1, 0}, {0, 0, 5}},
                      WalkCase{"AheadCameraBehind", 180, {0, 1}, {0, 0, -5}},
                      WalkCase{"HalfRightCameraLeft", -90, {0.5f, 0}, {0, 0, 2.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

// The walk cases above start at heading 0; this one starts a quarter turn away from its walking
// direction.
TEST_F(PlayerSceneTest, TurnsToTheWalkingDirectionFromAnyStartingHeading) {
    Floor();
    Hud();
    CameraRig(0);
    Player2* player = Player({0, 0, 0}, 90);
    ASSERT_GT(player->transform().Forward().x, 0.99f);

    Stick({0, 1});
    Seconds(1.5f);

    EXPECT_GT(player->transform().Forward().z, 0.97f);
}

TEST_F(PlayerSceneTest, StandsStillWhenTheStickIsCentred) {
    Player2* player = Level();
    int moves = 0;
    player->OnPlayerMove += {this, "count", [&moves] { ++moves; }};
    const Vector3 start = player->transform().Position();

    Seconds(0.5f);

    EXPECT_EQ(moves, 0);
    EXPECT_TRUE(player->Stopped());
    EXPECT_LT(glm::length(Flat(player->transform().Position() - start)), 1e-3f);
}

TEST_F(PlayerSceneTest, StopsForGoodAtTimeUp) {
    Player2* player = Level();
    int moves = 0;
    player->OnPlayerMove += {this, "count", [&moves] { ++moves; }};
    Stick({0, 1});
    Seconds(0.5f);
    // Taken before TimeUp, because the stick stays tilted afterwards and a single further event
    // must show.
    const int movesBefore = moves;

    player->TimeUp();
    const Vector3 frozenAt = player->transform().Position();
    Seconds(1);

    EXPECT_TRUE(player->IsTimeUp());
    EXPECT_EQ(moves, movesBefore);
    EXPECT_EQ(player->Direction(), Vector3(0, 0, 0));
    EXPECT_LT(glm::length(Flat(player->transform().Position() - frozenAt)), 0.05f);
}

// No floor is built, so the player cannot land during the test. The move speed of 8 differs from
// the fixture's 5 to show that it has no say in the air.
TEST_F(PlayerSceneTest, OffTheGroundWalksSlowlyWhateverItsSpeed) {
    Hud();
    CameraRig(0);
    Player2* player = Player({0, 10, 0});
    player->moveSpeed = 8;
    StepFrames(1, kStep);
    EXPECT_FALSE(player->OnGround());

    Stick({1, 0});
    Seconds(0.5f);

    EXPECT_NEAR(player->Rigid()->Velocity().x, Player2::kAirSpeed, 1e-3f);
    EXPECT_LT(player->Rigid()->Velocity().y, -1.0f);  // still falls
}

TEST_F(PlayerSceneTest, FirstPersonCameraTakesTheStickInstead) {
    Player2* player = Level();
    // Level registers the rig but returns only the player, so the controller is fetched from the
    // locator.
    Vantoril::GameCore::ServiceLocator::Get<CameraController>()->ToggleFpsCamera(true);
    int moves = 0;
    player->OnPlayerMove += {this, "count", [&moves] { ++moves; }};
    const Vector3 start = player->transform().Position();

    Stick({0, 1});
    Seconds(0.5f);

    EXPECT_EQ(moves, 0);
    EXPECT_LT(glm::length(Flat(player->transform().Position() - start)), 1e-3f);
}

TEST_F(PlayerSceneTest, CelebratesFacingTheCameraOnAWin) {
    Player2* player = Level();
    GameObject* happy = Create("Happy", &player->gameObject());
    happy->SetActive(false);
    player->happyEmos = {happy};
    GameObject* viewer = Create("Viewer");
    // Seen from the origin this lies towards -x and well above. Facing it directly would give a
    // forward y of about 0.85 (8 / sqrt(89)) instead of the 0 expected below.
    viewer->transform().SetPosition({-5, 8, 0});

    player->OnWin(&viewer->transform());
    Seconds(0.6f);

    EXPECT_TRUE(player->Rigid()->IsKinematic());
    EXPECT_TRUE(happy->ActiveSelf());
    // Horizontally: the camera's height does not tip the character.
    EXPECT_NEAR(player->transform().Forward().x, -1, 1e-3f);
    EXPECT_NEAR(player->transform().Forward().y, 0, 1e-3f);
}

}  // namespace
}  // namespace GameViewsTests
