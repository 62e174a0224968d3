// Tweens: easing curves, timing on the scaled and real clocks, delays, kill
// and complete by target, punch, and the end of a tween with its target.
#include <gtest/gtest.h>

#include "platform/tween/Tweens.hpp"
#include "support/EngineFixture.hpp"

using namespace Platform;

namespace {

// Each expected value is the curve worked by hand, and the streamed int names the curve in a
// failure message.
TEST(EaseTest, CurvesHitKnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // OutQuad at 0.5 is 1 - 0.5^2 = 0.75. InOutQuad is 2 * 0.25^2 = 0.125 in its first half and 1
    // - 2 * 0.25^2 = 0.875 in its second. OutQuint at 0.5 is 1 - 0.5^5 = 0.96875.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},     {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::OutQuint, 0.5f, 0.96875f}, {Ease::OutBack, 0.5f, 1.0876975f},
    };
    for (const auto& c : cases) EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5) << int(c.ease);
    // Each curve must hit 0 and 1 at its ends, or a tween would start with a jump or stop beside
    // its end value.
    for (Ease e : {Ease::Linear, Ease::OutBack, Ease::OutQuint, Ease::OutQuad, Ease::InOutQuad}) {
        EXPECT_FLOAT_EQ(Evaluate(e, 0), 0) << int(e);
        EXPECT_FLOAT_EQ(Evaluate(e, 1), 1) << int(e);
    }
    // out-back overshoots before settling
    float peak = 0;
    for (int i = 0; i <= 100; ++i) peak = std::max(peak, Evaluate(Ease::OutBack, i / 100.0f));
    EXPECT_GT(peak, 1.09f);
}

class TweenTest : public Testing::EngineTest {
protected:
    // The base set-up has to come first, because Create works through the fixture it prepares.
    void SetUp() override {
        EngineTest::SetUp();
        object = Create("box");
    }
    Transform& T() { return object->transform(); }
    GameObject* object = nullptr;
};

TEST_F(TweenTest, DefaultIsLinearOverItsDuration) {
    auto tween = Tweens::LocalMove(T(), {6, 0, 0}, 1.0f);
    EXPECT_EQ(tween->GetEase(), Ease::Linear);
    // A frame steps the clock by 1/60 s, so 30 frames are half of the one-second tween and x is
    // half of 6.
    StepFrames(30);
    EXPECT_NEAR(T().LocalPosition().x, 3.0f, 1e-4);
    StepFrames(30);
    EXPECT_FLOAT_EQ(T().LocalPosition().x, 6.0f);
    EXPECT_TRUE(tween->IsComplete());
    EXPECT_FALSE(tween->IsPlaying());
}

TEST_F(TweenTest, TweenStartedDuringAFrameCountsFromTheNextFrame) {
    struct Starter : Component {
        void Update() override {
            // The tween is made from inside Update, in the middle of a frame, unlike the other
            // tests, which make theirs between frames.
            if (!started) Tweens::LocalMove(transform(), {6, 0, 0}, 1.0f);
            started = true;
        }
        bool started = false;
    };
    object->AddComponent<Starter>();
    StepFrames(1);
    EXPECT_FLOAT_EQ(T().LocalPosition().x, 0.0f);
    // The starting frame moved nothing, so the whole second is still to run: 60 more frames, 61 in
    // all.
    StepFrames(60);
    EXPECT_FLOAT_EQ(T().LocalPosition().x, 6.0f);
}

TEST_F(TweenTest, DelayAndRealtimeFollowTheirClocks) {
    // With the time scale at 0 the scaled clock stands still, so only the tween switched to real
    // time can advance.
    Time::SetTimeScale(0);
    auto scaled = Tweens::LocalMove(T(), {1, 0, 0}, 0.5f);
    GameObject* other = Create("other");
    auto real = Tweens::Scale(other->transform(), 2.0f, 0.5f);
    real->SetRealtime().SetDelay(0.5f);
    // The delay of 0.5 s takes these 30 frames and the tween's own 0.5 s the next 30, so the delay
    // is added to the duration.
    StepFrames(30);
    EXPECT_FLOAT_EQ(other->transform().LocalScale().x, 1.0f);  // still in its delay
    StepFrames(30);
    EXPECT_FLOAT_EQ(other->transform().LocalScale().x, 2.0f);
    EXPECT_TRUE(real->IsComplete());
    EXPECT_TRUE(scaled->IsPlaying());
    EXPECT_FLOAT_EQ(T().LocalPosition().x, 0.0f);
}

TEST_F(TweenTest, StartValueIsTakenWhenTheDelayEnds) {
    auto tween = Tweens::LocalMove(T(), {10, 0, 0}, 0.5f);
    tween->SetDelay(0.5f);
    StepFrames(10);
    T().SetLocalPosition({5, 0, 0});  // moved by someone else during the delay
    // The first 20 frames use up the rest of the delay and the other 15 are half the duration.
    // Halfway from 5 to 10 is 7.5; a start value taken at creation, 0, would give 5.
    StepFrames(20 + 15);
    EXPECT_NEAR(T().LocalPosition().x, 7.5f, 1e-3);
}

TEST_F(TweenTest, KillByTargetWithOrWithoutCompleting) {
    struct Case {
        const char* name;
        bool complete;
        float expectedX;
        int expectedCallbacks;
    };
    // After 15 of 60 frames x is a quarter of 10. A plain kill leaves it at 2.5 and calls nothing;
    // a completing kill puts it at 10 and calls back once.
    for (const Case c : {Case{"kill", false, 2.5f, 0}, Case{"complete", true, 10.0f, 1}}) {
        SCOPED_TRACE(c.name);
        // Both cases use the same object, so the position left by the case before has to be
        // cleared.
        T().SetLocalPosition({0, 0, 0});
        int callbacks = 0;
        auto tween = Tweens::LocalMove(T(), {10, 0, 0}, 1.0f);
        tween->OnComplete([&] { ++callbacks; });
        StepFrames(15);
        EXPECT_TRUE(Tweens::IsTweening(&T()));
        EXPECT_EQ(Tweens::Kill(T(), c.complete), 1);
        EXPECT_NEAR(T().LocalPosition().x, c.expectedX, 1e-4);
        EXPECT_EQ(callbacks, c.expectedCallbacks);
        EXPECT_FALSE(tween->IsActive());
        EXPECT_FALSE(Tweens::IsTweening(&T()));
        // Running past the tween's natural end shows that a killed tween neither moves the target
        // again nor calls back a second time.
        StepFrames(60);
        EXPECT_NEAR(T().LocalPosition().x, c.expectedX, 1e-4);
        EXPECT_EQ(callbacks, c.expectedCallbacks);
    }
}

TEST_F(TweenTest, KillLeavesOtherTargetsAlone) {
    GameObject* other = Create("other");
    Tweens::LocalMove(T(), {1, 0, 0}, 1.0f);
    auto survivor = Tweens::LocalMove(other->transform(), {1, 0, 0}, 1.0f);
    // Kill without its second argument is used here; the point is that it picks tweens by target,
    // not all that run.
    Tweens::Kill(T());
    EXPECT_TRUE(survivor->IsPlaying());
}

TEST_F(TweenTest, CompletionCallbackCanChainAnotherTweenOnTheSameTarget) {
    Tweens::LocalMove(T(), {1, 0, 0}, 0.1f)->OnComplete([this] {
        // This adds a tween while the one that just ended is still being handled, so the running
        // tweens must tolerate growing during their own update.
        Tweens::LocalMove(T(), {1, 5, 0}, 0.1f);
    });
    StepFrames(6);
    EXPECT_FLOAT_EQ(T().LocalPosition().x, 1.0f);
    EXPECT_TRUE(Tweens::IsTweening(&T()));
    // The second tween needs six frames for its 0.1 s, so seven leave one to spare.
    StepFrames(7);
    EXPECT_FLOAT_EQ(T().LocalPosition().y, 5.0f);
}

TEST_F(TweenTest, RotationTakesTheShortWay) {
    T().SetLocalEulerAngles({0, 350, 0});
    Tweens::LocalRotate(T(), {0, 10, 0}, 1.0f);
    StepFrames(30);
    const Vector3 halfway = T().LocalEulerAngles();
    // Halfway from 350 to 10 is 0, which may read as just above 0 or just below 360, so the
    // distance to the nearer end is taken. The long way round would pass 180 here.
    EXPECT_NEAR(std::min(halfway.y, 360 - halfway.y), 0.0f, 0.05f);
    StepFrames(30);
    EXPECT_NEAR(T().LocalEulerAngles().y, 10.0f, 0.05f);
}

TEST_F(TweenTest, PunchScaleSwingsAndSettlesWhereItStarted) {
    T().SetLocalScale({2, 2, 2});
    auto punch = Tweens::PunchScale(T(), {1, 1, 1}, 1.0f, 4, 0.0f);
    StepFrames(1);
    float highest = 2, lowest = 2;
    // The loop runs until the punch ends by itself, so the extremes cover its swing frame by
    // frame.
    while (punch->IsActive()) {
        StepFrames(1);
        highest = std::max(highest, T().LocalScale().x);
        lowest = std::min(lowest, T().LocalScale().x);
    }
    EXPECT_GT(highest, 2.5f);
    EXPECT_FLOAT_EQ(lowest, 2.0f);  // no elasticity: never swings below the rest scale
    // The comparison is exact: the punch has to restore the scale it found, not merely come close,
    // or repeated punches would drift.
    EXPECT_EQ(T().LocalScale(), Vector3(2, 2, 2));
}

TEST_F(TweenTest, FromShowsTheStartValueAtOnce) {
    // No frame has run when the next line reads the scale, so From itself must write the 3 to the
    // target.
    Tweens::Scale(T(), 1.0f, 0.3f)->From(Vector3(3));
    EXPECT_EQ(T().LocalScale(), Vector3(3));
    StepFrames(18);
    EXPECT_EQ(T().LocalScale(), Vector3(1));
}

TEST_F(TweenTest, TweenOfADestroyedTargetDiesWithoutCallingBack) {
    bool called = false;
    auto tween = Tweens::LocalMove(T(), {1, 0, 0}, 0.5f);
    tween->OnComplete([&] { called = true; });
    StepFrames(2);
    // The target goes at once, while the tween is still running; the handle held here must remain
    // usable afterwards.
    engine->DestroyImmediate(object);
    StepFrames(60);
    EXPECT_FALSE(tween->IsActive());
    EXPECT_FALSE(called);
    // The tween system has to let go of the tween too, not only mark it inactive.
    EXPECT_EQ(engine->Tweens().Count(), 0u);
}

// A plain component with getter and setter pairs for alpha and anchored position. It is no
// interface type, so those pairs are what Fade and AnchorPosX have to work through.
struct Fader : Component {
    float alpha = 1;
    Vector2 anchored{0, 0};
    float Alpha() const { return alpha; }
    void SetAlpha(float a) { alpha = a; }
    Vector2 AnchoredPosition() const { return anchored; }
    void SetAnchoredPosition(Vector2 p) { anchored = p; }
};

TEST_F(TweenTest, AlphaAndAnchoredPositionTweensDriveTheirTargets) {
    auto* f = object->AddComponent<Fader>();
    Tweens::Fade(*f, 0.0f, 0.5f)->SetEase(Ease::OutQuad);
    Tweens::AnchorPosX(*f, 215.0f, 0.5f);
    StepFrames(15);
    // 15 of 30 frames is t = 0.5. OutQuad gives 0.75 there, so alpha is 1 - 0.75 = 0.25, while the
    // linear x is half of 215.
    EXPECT_NEAR(f->alpha, 0.25f, 1e-4);
    EXPECT_NEAR(f->anchored.x, 107.5f, 1e-3);
    // Both tweens have the component as their target, so one call ends the two and puts each at
    // its end value.
    EXPECT_EQ(Tweens::Kill(f, true), 2);
    EXPECT_FLOAT_EQ(f->alpha, 0.0f);
    EXPECT_FLOAT_EQ(f->anchored.x, 215.0f);
}

TEST_F(TweenTest, RoutineCanWaitForATween) {
    struct Waiter : Component {};
    auto* w = object->AddComponent<Waiter>();
    bool done = false;
    auto tween = Tweens::LocalMove(T(), {1, 0, 0}, 0.25f);
    // The captures live in the closure and not in the coroutine's frame, so the closure is kept in
    // a named local that outlives the routine.
    auto wait = [&]() -> Routine {
        co_await tween->WaitForCompletion();
        done = true;
    };
    w->StartRoutine(wait());
    // These 15 frames are the tween's whole 0.25 s, yet the routine has not gone on by then; it
    // gets two more frames to do so.
    StepFrames(15);
    EXPECT_FALSE(done);
    StepFrames(2);
    EXPECT_TRUE(done);
}

}  // namespace
