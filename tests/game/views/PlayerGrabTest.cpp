/*
 * Steers the player with a scripted joystick beside a single crate and checks the cycle of
 * targeting, grabbing, dragging and letting go. The fixture places the crate within the sensor's
 * range and steps one frame, so a test starts with the crate targeted and the wait barely begun.
 * From there the tests tilt or release the stick, or call TimeUp, and let fixed 0.02 s frames
 * pass. They then read the player, the crate, the log and the counters fed by the grab and release
 * events. The durations are chosen around a wait of about half a second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PlayerSceneFixture.hpp"

namespace GameViewsTests {
namespace {

// A character at the origin facing a crate in reach on its right.
class PlayerGrabTest : public PlayerSceneTest {
protected:
    void SetUp() override {
        PlayerSceneTest::SetUp();
        player = Level(0, {0, 0, 0}, 90);
        // The crate's near face is at x = 1.1 (1.6 less half a unit) and the sensor reaches 1.25,
        // an overlap of 0.15. Move the crate much further out and no test here starts with a
        // target.
        crate = Crate("Crate", 1.6f, 0);
        player->OnPlayerGrab += {this, "grab", [this] { ++grabs; }};
        player->OnPlayerRelease += {this, "release", [this] { ++releases; }};
        StepFrames(1, kStep);  // the sensor meets the crate
    }
    // Matches a whole line, not a part of one. It hides the fixture's Logged(), so a test here
    // that wants the full list reads log.Texts itself.
    bool Logged(const char* line) const {
        const auto lines = log.Texts(LogLevel::Info);
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    Player2* player = nullptr;
    CanBeGrabbedObject* crate = nullptr;
    int grabs = 0;
    int releases = 0;
};

TEST_F(PlayerGrabTest, GrabsOnlyAfterStandingStillLongerThanTheWait) {
    ASSERT_EQ(player->TargetGrab(), crate);
    EXPECT_TRUE(Logged("Target grab"));

    // 23 frames stop just short of the wait, and the three more below carry it past.
    Seconds(0.46f);
    EXPECT_EQ(player->Grabbed(), nullptr);
    EXPECT_NEAR(player->GrabProgress(), 0.94f, 0.05f);

    Seconds(0.06f);
    EXPECT_EQ(player->Grabbed(), crate);
    EXPECT_TRUE(crate->Grabbed());
    EXPECT_EQ(grabs, 1);
    EXPECT_NEAR(crate->Rigid()->Mass(), CanBeGrabbedObject::kHeldMass, 1e-6f);
}

TEST_F(PlayerGrabTest, StepsBesideTheCrateRestartTheWait) {
    Seconds(0.4f);
    Stick({0, 0.05f});  // a shuffle that keeps the crate in reach
    Seconds(0.1f);
    Release();
    // That makes 0.8 s of standing in all, but in two stretches that each fall short. The 0.2 s
    // below brings the second one to 0.6 s, which is enough.
    Seconds(0.4f);
    EXPECT_EQ(player->Grabbed(), nullptr);
    EXPECT_EQ(player->TargetGrab(), crate);

    Seconds(0.2f);
    EXPECT_EQ(player->Grabbed(), crate);
}

TEST_F(PlayerGrabTest, HoldsThroughTheStillnessAfterTheGrabAndLetsGoAtTheNextStop) {
    Seconds(0.6f);
    ASSERT_EQ(player->Grabbed(), crate);
    Platform::Animator* animator = player->Animation().Get();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->GetBool("Push"));
    EXPECT_EQ(animator->GetFloat("Velocity"), 0);
    Seconds(1);
    EXPECT_EQ(player->Grabbed(), crate) << "the stop right after a grab must not let go";

    const float crateX = crate->transform().Position().x;
    Stick({-1, 0});
    Seconds(0.5f);
    EXPECT_LT(crate->transform().Position().x, crateX - 1.5f) << "the crate is dragged along";
    // Half a second is five damping times: the walk has all but blended in.
    EXPECT_GT(animator->GetFloat("Velocity"), 0.99f);
    // Pulling, the character faces the crate and walks backwards.
    EXPECT_GT(player->transform().Forward().x, 0.9f);

    Release();
    Seconds(0.1f);
    EXPECT_EQ(player->Grabbed(), nullptr);
    EXPECT_FALSE(crate->Grabbed());
    EXPECT_EQ(releases, 1);
    EXPECT_FALSE(animator->GetBool("Push"));
    EXPECT_NEAR(crate->Rigid()->Mass(), CanBeGrabbedObject::kFreeMass, 1e-6f);
    EXPECT_EQ(player->GetComponent<FixedJoint>(), nullptr);

    // The crate is still in reach, but a released crate is only targeted
    // again after it has left the sensor and come back.
    Stick({0, 0.05f});
    Seconds(0.1f);
    Release();
    // About twice the wait, so a crate that still counted as a target would have been grabbed by
    // now.
    Seconds(1);
    EXPECT_EQ(player->Grabbed(), nullptr);
    EXPECT_EQ(player->TargetGrab(), nullptr);
}

TEST_F(PlayerGrabTest, ARegrabNeedsTheCrateToLeaveAndEnterTheSensor) {
    Seconds(0.6f);
    Stick({0, 1});
    Seconds(0.2f);
    Release();
    Seconds(0.1f);
    ASSERT_EQ(player->Grabbed(), nullptr);

    Stick({-1, 0});  // away, out of reach
    Seconds(0.6f);
    EXPECT_EQ(player->TargetGrab(), nullptr);
    Stick({1, 0});  // and back
    // Slightly longer than the way out, so the sensor meets the crate again before the stick is
    // released.
    Seconds(0.7f);
    Release();
    Seconds(0.6f);
    EXPECT_EQ(player->Grabbed(), crate);
}

TEST_F(PlayerGrabTest, EachStepOfTheCycleIsLogged) {
    Stick({-1, 0});  // away before the wait is over
    Seconds(0.4f);
    Stick({1, 0});  // and back
    Seconds(0.6f);
    Release();
    Seconds(0.6f);
    ASSERT_EQ(player->Grabbed(), crate);
    Stick({-1, 0});
    Seconds(0.2f);
    Release();
    Seconds(0.1f);
    ASSERT_EQ(player->Grabbed(), nullptr);

    std::vector<std::string> cycle;
    // The first "Target grab" dates from the frame stepped in SetUp. Unrelated info lines are
    // dropped but order and repeats are kept, so a "Stop target grab" logged on grabbing would
    // fail the comparison.
    for (const std::string& line : log.Texts(LogLevel::Info))
        if (line == "Target grab" || line == "Stop target grab" || line == "Grab" ||
            line == "Release grab")
            cycle.push_back(line);
    EXPECT_EQ(cycle, (std::vector<std::string>{"Target grab", "Stop target grab", "Target grab",
                                               "Grab", "Release grab"}));
}

TEST_F(PlayerGrabTest, TimeUpLetsGoAndEndsTheCycle) {
    Seconds(0.6f);
    ASSERT_EQ(player->Grabbed(), crate);

    player->TimeUp();
    // Long enough for a second grab if the cycle were still running; grabs would then be 2.
    Seconds(1);

    EXPECT_EQ(player->Grabbed(), nullptr);
    EXPECT_FALSE(crate->Grabbed());
    EXPECT_EQ(player->TargetGrab(), nullptr);
    EXPECT_EQ(grabs, 1);
}

TEST_F(PlayerGrabTest, FixedCrateStandsItsGroundAgainstThePlayer) {
    player->TimeUp();
    crate->SetKinematic();
    const Vector3 at = crate->transform().Position();
    GameObject* pusher = Create("Pusher");
    // The box's near face starts at x = 2.5 and the crate's far face is at 2.1, so at 5 units a
    // second they meet after about 0.08 s, well within the half second stepped below.
    pusher->transform().SetPosition({3, 0.5f, 0});
    pusher->AddComponent<BoxCollider>();
    pusher->AddComponent<Rigidbody>()->SetVelocity({-5, 0, 0});

    Seconds(0.5f);

    EXPECT_LT(glm::length(crate->transform().Position() - at), 1e-4f);
}

}  // namespace
}  // namespace GameViewsTests
