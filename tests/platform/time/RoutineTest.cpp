// Routines: when each kind of wait resumes, in scaled and real time, nesting,
// stopping, and the end of a routine with its owner.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/EngineFixture.hpp"

using namespace Platform;

namespace {

// Has no behaviour of its own. Routines need a component as their owner, and this is the plainest
// one.
class Host : public Component {};

class RoutineTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        host = Create("host")->AddComponent<Host>();
    }
    Host* host = nullptr;
    std::vector<std::string> trace;
};

// The routine keeps the reference to the trace across its waits, so the vector must outlive it.
// The two numbers are copied into the routine and may be temporaries.
Routine Waits(std::vector<std::string>& trace, float seconds, bool realtime) {
    trace.push_back("begin");
    if (realtime)
        co_await WaitRealtime{seconds};
    else
        co_await WaitSeconds{seconds};
    trace.push_back("end");
}

TEST_F(RoutineTest, FirstStepRunsInsideStartRoutine) {
    auto handle = host->StartRoutine(Waits(trace, 1, false));
    // Nothing has stepped a frame yet, so "begin" can only have been written during the call
    // itself.
    EXPECT_EQ(trace, (std::vector<std::string>{"begin"}));
    EXPECT_TRUE(handle.IsRunning());
}

// The cases count on 60 frames to a second. A scaled wait takes seconds / timeScale * 60 frames,
// so 1 second at half speed is 120. A real one ignores the scale, so half a second is 30 frames
// even at double speed.
struct TimedWaitCase {
    const char* name;
    bool realtime;
    float timeScale;
    float seconds;
    int framesUntilEnd;  // -1: never within the 600 frames tried
};

TEST_F(RoutineTest, TimedWaitsResumeOnTheRightFrame) {
    const TimedWaitCase cases[] = {
        {"scaled, normal speed", false, 1.0f, 1.0f, 60},
        {"scaled, half speed", false, 0.5f, 1.0f, 120},
        {"scaled, paused", false, 0.0f, 1.0f, -1},
        {"real, paused game", true, 0.0f, 1.0f, 60},
        {"real, double speed", true, 2.0f, 0.5f, 30},
        {"zero seconds still waits a frame", false, 1.0f, 0.0f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        trace.clear();
        Time::SetTimeScale(c.timeScale);
        auto handle = host->StartRoutine(Waits(trace, c.seconds, c.realtime));
        int frames = 0;
        // The limit ends the paused case, whose wait would otherwise never finish.
        while (handle.IsRunning() && frames < 600) {
            StepFrames(1);
            ++frames;
        }
        EXPECT_EQ(handle.IsRunning() ? -1 : frames, c.framesUntilEnd);
        // The paused routine is still waiting here. Left alone, it would go on once the next case
        // lets time run and add its "end" to that trace.
        host->StopAllRoutines();
    }
}

TEST_F(RoutineTest, WaitUntilChecksOncePerFrameAndSkipsWhenAlreadyTrue) {
    int checks = 0;
    bool open = false;
    // A lambda's captures live in the lambda object and not in the routine it starts. It therefore
    // has a name and stays alive until the test ends. Called as a temporary, it would leave the
    // routine with dangling captures after its first wait.
    auto gate = [&]() -> Routine {
        co_await WaitUntil{[] { return true; }};
        trace.push_back("passed-true");
        co_await WaitUntil{[&] {
            ++checks;
            return open;
        }};
        trace.push_back("opened");
    };
    host->StartRoutine(gate());
    // A condition that already holds costs no frame: the routine passes the first wait within
    // StartRoutine and stops at the second.
    EXPECT_EQ(trace, (std::vector<std::string>{"passed-true"}));
    StepFrames(3);
    EXPECT_EQ(checks, 4);  // once when first awaited, then once a frame
    open = true;
    StepFrames(1);
    EXPECT_EQ(trace.back(), "opened");
}

Routine Child(std::vector<std::string>& trace) {
    trace.push_back("child-1");
    co_await NextFrame{};
    trace.push_back("child-2");
}

Routine Parent(std::vector<std::string>& trace) {
    trace.push_back("parent-1");
    // The child starts at once, inside the parent's own step, and the parent is held until the
    // child has ended.
    co_await Child(trace);
    trace.push_back("parent-2");
    co_await NextFrame{};
    trace.push_back("parent-3");
}

TEST_F(RoutineTest, AwaitedRoutineRunsAtOnceAndTheCallerContinuesInTheSameStep) {
    host->StartRoutine(Parent(trace));
    EXPECT_EQ(trace, (std::vector<std::string>{"parent-1", "child-1"}));
    StepFrames(1);
    // One frame does two things: the child finishes, and the parent goes on without waiting for
    // another frame. It then stops at its own NextFrame, so "parent-3" takes a second step.
    EXPECT_EQ(trace, (std::vector<std::string>{"parent-1", "child-1", "child-2", "parent-2"}));
    StepFrames(1);
    EXPECT_EQ(trace.back(), "parent-3");
}

TEST_F(RoutineTest, AwaitingAHandleWaitsForAnotherRoutineToEnd) {
    auto slow = host->StartRoutine(Waits(trace, 0.5f, false));
    auto follower = [&](RoutineHandle other) -> Routine {
        co_await other;
        trace.push_back("after");
    };
    host->StartRoutine(follower(slow));
    // Half a second is 30 frames, so after 29 both routines still wait. On the 30th the slow one
    // ends and the follower continues in that same frame.
    StepFrames(29);
    EXPECT_EQ(trace, (std::vector<std::string>{"begin"}));
    StepFrames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"begin", "end", "after"}));
}

TEST_F(RoutineTest, StoppedRoutineNeverResumesAndItsNestedRoutineGoesToo) {
    auto handle = host->StartRoutine(Parent(trace));
    // The parent is held inside its child at this point, and the child waits for the next frame.
    // Stopping the outer handle has to take both, which the count of 0 below confirms.
    host->StopRoutine(handle);
    EXPECT_FALSE(handle.IsRunning());
    StepFrames(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"parent-1", "child-1"}));
    EXPECT_EQ(engine->Routines().Count(), 0u);
}

TEST_F(RoutineTest, RoutineCanStopItselfAndDestroyItsOwner) {
    RoutineHandle self;
    auto selfStopper = [&]() -> Routine {
        // The handle is assigned only when StartRoutine returns, after this first step has run.
        // Without the wait, the routine would stop with an empty handle.
        co_await NextFrame{};
        // Stopping does not cut the current step short. The line after it still runs, and the
        // routine ends at its next wait.
        host->StopRoutine(self);
        trace.push_back("rest of step runs");
        co_await NextFrame{};
        trace.push_back("never");
    };
    self = host->StartRoutine(selfStopper());
    auto destroyer = [&]() -> Routine {
        co_await NextFrame{};
        // The owner goes while its own routine is running. From here on host points to a dead
        // object, so the checks below use only the trace and the engine.
        DestroyImmediate(&host->gameObject());
        co_await NextFrame{};
        trace.push_back("never either");
    };
    host->StartRoutine(destroyer());
    StepFrames(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"rest of step runs"}));
    EXPECT_EQ(engine->Routines().Count(), 0u);
}

TEST_F(RoutineTest, DeactivatingTheOwnerEndsItsRoutinesButDisablingDoesNot) {
    auto a = host->StartRoutine(Waits(trace, 10, false));
    host->SetEnabled(false);
    EXPECT_TRUE(a.IsRunning());
    host->gameObject().SetActive(false);
    EXPECT_FALSE(a.IsRunning());
    // Removes the "begin" of the first routine, so an empty trace later shows that the second did
    // not even run its first step.
    trace.clear();
    // The owner is inactive now, so the start is refused: the handle is not running and an error
    // is logged.
    auto b = host->StartRoutine(Waits(trace, 1, false));
    EXPECT_FALSE(b.IsRunning());
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(log.Texts(LogLevel::Error).empty());
}

TEST_F(RoutineTest, DeactivatingAnOwnerOfManyRoutinesStopsExactlyThose) {
    auto* other = Create("other")->AddComponent<Host>();
    std::vector<std::string> otherTrace;
    std::vector<RoutineHandle> mine, theirs;
    // The two owners start in turn, so their routines are mixed and stopping one owner's has to
    // pick them out from among the other's.
    for (int i = 0; i < 5; ++i) {
        mine.push_back(host->StartRoutine(Waits(trace, 1, false)));
        theirs.push_back(other->StartRoutine(Waits(otherTrace, 1, false)));
    }
    host->gameObject().SetActive(false);
    for (auto& h : mine) EXPECT_FALSE(h.IsRunning());
    for (auto& h : theirs) EXPECT_TRUE(h.IsRunning());
    // Sixty frames are the full second that every routine waits for, so those still running have
    // all written their "end" by now.
    StepFrames(60);
    EXPECT_EQ(std::count(otherTrace.begin(), otherTrace.end(), "end"), 5);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "end"), 0);
}

TEST_F(RoutineTest, FailureInsideARoutineIsLoggedAndEndsOnlyThatRoutine) {
    auto failing = []() -> Routine {
        co_await NextFrame{};
        // Thrown after the wait, so the failure comes up while the engine steps its routines and
        // not in the call that started this one.
        throw std::runtime_error("lost the ladder");
    };
    auto failingHandle = host->StartRoutine(failing());
    auto other = host->StartRoutine(Waits(trace, 0.1f, false));
    // A wait of 0.1 seconds is about six frames, so ten leave the other routine time to finish
    // after the failure.
    StepFrames(10);
    EXPECT_FALSE(failingHandle.IsRunning());
    EXPECT_EQ(trace.back(), "end");
    // The message names the object, then the type of the component that owns the routine, then the
    // text of the exception.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "host (Host) failed in a routine: lost the ladder"));
}

}  // namespace
