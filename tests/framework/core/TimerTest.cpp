// The countdown: frame-by-frame decrements, time-up one frame after reaching
// zero and before the callback, pause, stop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/Runner.hpp"
#include "framework/core/Timer.hpp"
#include "support/FrameworkFixture.hpp"

using Vantoril::GameCore::Timer;

namespace {

class TimerTest : public Testing::FrameworkTest {
protected:
    // Quarter-second frames keep the float arithmetic exact.
    static constexpr float kQuarter = 0.25f;
    void Frame() { engine->Step(kQuarter); }

    void Watch(Timer& timer) {
        timer.OnChanged += Platform::Listener<Timer&>(this, "changed", [this](Timer& t) {
            trace.push_back("changed " + std::to_string(t.Remaining));
        });
        timer.OnTimeUp +=
            Platform::Listener<Timer&>(this, "up", [this](Timer&) { trace.push_back("time up"); });
    }
    std::vector<std::string> trace;
};

TEST_F(TimerTest, TimeUpComesOneFrameAfterReachingZeroThenTheCallback) {
    Timer timer(0.5f, [this] { trace.push_back("callback"); });
    Watch(timer);
    engine->Step(kQuarter);  // the frame in which Count is called sets the first step's frame time
    timer.Count();
    EXPECT_EQ(trace, (std::vector<std::string>{"changed 0.250000"}));
    Frame();
    EXPECT_EQ(trace.back(), "changed 0.000000");
    EXPECT_EQ(trace.size(), 2u);
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"changed 0.250000", "changed 0.000000", "time up",
                                               "callback"}));
    Frame();
    EXPECT_EQ(trace.size(), 4u);
}

TEST_F(TimerTest, NonPositiveDurationEndsInsideCount) {
    for (float duration : {0.0f, -1.0f}) {
        trace.clear();
        Timer timer(duration, [this] { trace.push_back("callback"); });
        Watch(timer);
        timer.Count();
        EXPECT_EQ(trace, (std::vector<std::string>{"time up", "callback"})) << duration;
    }
}

TEST_F(TimerTest, PausedTimerHoldsItsValueAndResumesWhereItWas) {
    Timer timer(1.0f, nullptr);
    Watch(timer);
    Frame();
    timer.Count();
    timer.Pause();
    trace.clear();
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_TRUE(trace.empty());
    EXPECT_FLOAT_EQ(timer.Remaining, 0.75f);
    timer.Resume();
    Frame();
    EXPECT_FLOAT_EQ(timer.Remaining, 0.5f);
}

TEST_F(TimerTest, StoppedTimerNeverReportsTimeUpAndKeepsItsValue) {
    Timer timer(0.5f, [this] { trace.push_back("callback"); });
    Watch(timer);
    Frame();
    timer.Count();
    timer.Stop();
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"changed 0.250000"}));
    EXPECT_FLOAT_EQ(timer.Remaining, 0.25f);
}

TEST_F(TimerTest, CountsInScaledTimeAndSurvivesASceneLoad) {
    engine->Scenes().Register("Next", {});
    Timer timer(1.0f, nullptr);
    Frame();
    timer.Count();
    Platform::Time::SetTimeScale(0.5f);
    engine->Scenes().LoadScene("Next");
    Frame();
    EXPECT_FLOAT_EQ(timer.Remaining, 0.625f);
}

TEST_F(TimerTest, DestroyingARunningTimerEndsItsRoutine) {
    {
        Timer timer(10.0f, nullptr);
        timer.Count();
    }
    Frame();  // must not touch the destroyed timer
    EXPECT_EQ(engine->Routines().Count(), 0u);
}

// A second Count takes the place of the first countdown: one step a frame,
// and nothing left running to read the timer once it is gone.
TEST_F(TimerTest, CountingAgainReplacesTheRunningCountdown) {
    {
        Timer timer(10.0f, nullptr);
        Frame();
        timer.Count();
        timer.Count();
        EXPECT_FLOAT_EQ(timer.Remaining, 9.5f);  // each Count takes its first step at once
        Frame();
        EXPECT_FLOAT_EQ(timer.Remaining, 9.25f);
        EXPECT_EQ(engine->Routines().Count(), 1u);
    }
    Frame();
    EXPECT_EQ(engine->Routines().Count(), 0u);
}

}  // namespace
