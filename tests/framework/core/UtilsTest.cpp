// Delayed callbacks, the local wall-clock time base and facing rotations.
#include <gtest/gtest.h>

#include "framework/core/Delay.hpp"
#include "framework/core/TimeUtils.hpp"
#include "framework/core/TransformExtensions.hpp"
#include "platform/time/WallClock.hpp"
#include "support/FrameworkFixture.hpp"

using namespace Vantoril::Utils;

namespace {

// Drives the framework's time helpers with simulated time, so no test waits on a real clock. The
// delay and facing tests advance the engine with StepFrames, whose frames last 1/60 s: a 2 s delay
// is due on frame 120. The day tests replace the process-wide wall clock with a fixed instant and
// a UTC offset.
class DelayTest : public Testing::FrameworkTest {
protected:
    struct Host : Platform::Component {};
};

TEST_F(DelayTest, RealtimeDelayIgnoresAPausedGame) {
    auto* host = Create("host")->AddComponent<Host>();
    int calls = 0;
    Platform::Time::SetTimeScale(0);
    Delay(*host, 2.0f, true, [&] { ++calls; });
    StepFrames(119);
    EXPECT_EQ(calls, 0);
    StepFrames(1);
    EXPECT_EQ(calls, 1);
    StepFrames(200);
    EXPECT_EQ(calls, 1);
}

// With the time scale at 0, the 120 stepped frames (2 s of real time) add nothing to the 0.5 s
// wait. Once the scale is 1 again, the full 30 frames are still needed.
TEST_F(DelayTest, GameTimeDelayWaitsWhilePaused) {
    auto* host = Create("host")->AddComponent<Host>();
    bool called = false;
    Platform::Time::SetTimeScale(0);
    Delay(*host, 0.5f, false, [&] { called = true; });
    StepFrames(120);
    EXPECT_FALSE(called);
    Platform::Time::SetTimeScale(1);
    StepFrames(30);
    EXPECT_TRUE(called);
}

TEST_F(DelayTest, CallbackNeverComesOnceTheOwnerIsGone) {
    for (bool destroy : {true, false}) {
        auto* host = Create("host")->AddComponent<Host>();
        bool called = false;
        // 0.1 s is due after 6 frames, so the 30 stepped below are well past the moment the
        // callback would have come.
        Delay(*host, 0.1f, true, [&] { called = true; });
        if (destroy)
            engine->Destroy(&host->gameObject());
        else
            host->gameObject().SetActive(false);
        StepFrames(30);
        EXPECT_FALSE(called) << (destroy ? "destroyed" : "deactivated");
    }
}

class TimeUtilsTest : public ::testing::Test {
protected:
    // The source is shared by the whole process, so a fixed clock left in place would reach later
    // tests.
    void TearDown() override { Platform::WallClock::ResetSource(); }
    static void SetClock(std::int64_t unixSeconds, std::int32_t offset) {
        // Captures by value because the source is called after SetClock has returned. WallTime
        // takes microseconds, hence the factor.
        Platform::WallClock::SetSource([=] {
            return Platform::WallTime{unixSeconds * 1'000'000, offset};
        });
    }
};

TEST_F(TimeUtilsTest, TickConversions) {
    EXPECT_EQ(TimeUtils::SecondsToTicks(1.5), 15'000'000);
    EXPECT_DOUBLE_EQ(TimeUtils::TicksToSeconds(15'000'000), 1.5);
    // -0.00000019 s is -1.9 ticks at 10,000,000 ticks a second; rounding down would give -2.
    EXPECT_EQ(TimeUtils::SecondsToTicks(-0.00000019), -1);  // truncates toward zero
    EXPECT_DOUBLE_EQ(TimeUtils::DaysToSeconds(2), 172'800.0);
}

TEST_F(TimeUtilsTest, DaysChangeAtLocalMidnight) {
    constexpr std::int32_t kPlusTwoHours = 2 * 3600;
    // 2026-12-23 22:00:00 UTC is 2026-12-24 00:00:00 at UTC+2.
    constexpr std::int64_t kLocalMidnight = 1'798'063'200 + 0;
    SetClock(kLocalMidnight - 1, kPlusTwoHours);
    const std::int64_t before = TimeUtils::CurrentDays();
    SetClock(kLocalMidnight, kPlusTwoHours);
    EXPECT_EQ(TimeUtils::CurrentDays(), before + 1);
    // Holds only at exact midnight: 1,798,063,200 + 7,200 is 20,811 whole days of 86,400 s, with
    // no remainder.
    EXPECT_EQ(TimeUtils::CurrentDays() * TimeUtils::TicksPerDay, TimeUtils::CurrentTicks());
    EXPECT_DOUBLE_EQ(TimeUtils::CurrentSeconds(),
                     static_cast<double>(kLocalMidnight + kPlusTwoHours));
    SetClock(kLocalMidnight, 0);  // the same instant in UTC is still the day before
    EXPECT_EQ(TimeUtils::CurrentDays(), before);
}

class FaceTest : public Testing::FrameworkTest {};

TEST_F(FaceTest, RotateToFaceXZTurnsAboutTheVerticalOnly) {
    Platform::GameObject* pursuer = Create("pursuer");
    pursuer->transform().SetPosition({0, 1, 0});
    // The target lies (5, 2, 5) away. Dropping the height leaves equal x and z parts, so the unit
    // forward vector has sqrt(0.5) in each and 0 in y.
    auto tween = TransformExtensions::RotateToFaceXZ(pursuer->transform(), {5, 3, 5}, 0.5f);
    StepFrames(1 + 30);
    EXPECT_FALSE(tween->IsActive());
    const Platform::Vector3 forward = pursuer->transform().Forward();
    EXPECT_NEAR(forward.y, 0, 1e-5);
    EXPECT_NEAR(forward.x, std::sqrt(0.5f), 1e-4);
    EXPECT_NEAR(forward.z, std::sqrt(0.5f), 1e-4);
}

}  // namespace
