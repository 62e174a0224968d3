/*
 * Exercises an animator's named parameters: what unset ones read as, that kinds stay apart, and
 * how damped floats move. The fixture makes a fresh animator for each test, and the tests see its
 * state only through the setters and getters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation/Animator.hpp"
#include "support/EngineFixture.hpp"

namespace {

using Platform::Animator;

class AnimatorTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        animator = Create("Model")->AddComponent<Animator>();
    }
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, UnsetParametersReadAsZeroAndSetOnesKeepTheirKind) {
    EXPECT_FALSE(animator->GetBool("Push"));
    EXPECT_EQ(animator->GetInteger("Lose"), 0);
    EXPECT_EQ(animator->GetFloat("Velocity"), 0);
    animator->SetBool("Push", true);
    animator->SetInteger("Dance2", 3);
    EXPECT_TRUE(animator->GetBool("Push"));
    EXPECT_EQ(animator->GetInteger("Dance2"), 3);
    EXPECT_EQ(animator->GetInteger("Push"), 0) << "a bool is not an integer of the same name";
}

TEST_F(AnimatorTest, DampedFloatApproachesItsTargetAtTheSameRateWhateverTheFrameRate) {
    struct Case {
        int frames;
        float step;
    };
    // Each case covers 0.1 s in total, equal to the damping time (6/60, 3/30, 1 × 0.1), so the gap
    // left is exp(-1) and the value ends near 0.632.
    for (const Case c : {Case{6, 1.0f / 60}, Case{3, 1.0f / 30}, Case{1, 0.1f}}) {
        SCOPED_TRACE(c.frames);
        // The undamped form resets the value, so no case starts from the previous one's result.
        animator->SetFloat("Velocity", 0);
        for (int i = 0; i < c.frames; ++i) animator->SetFloat("Velocity", 1, 0.1f, c.step);
        EXPECT_NEAR(animator->GetFloat("Velocity"), 1 - std::exp(-1.0f), 1e-4f);
    }
}

TEST_F(AnimatorTest, NoDampingSetsAtOnceAndAPausedFrameChangesNothing) {
    animator->SetFloat("Velocity", 1, 0, 1.0f / 60);
    EXPECT_EQ(animator->GetFloat("Velocity"), 1);
    animator->SetFloat("Velocity", 0, 0.1f, 0);
    EXPECT_EQ(animator->GetFloat("Velocity"), 1);
}

}  // namespace
