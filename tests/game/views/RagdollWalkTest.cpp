// The figure walks in circles for a minute, on flat ground and over a low
// step, and stays upright throughout. The hip's height and tilt are recorded
// as test properties (--gtest_output=json shows them).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "RagdollSceneFixture.hpp"

namespace GameViewsTests {
namespace {

// The step's near edge; the circle runs from z = 0 to 8.
constexpr float kStepNear = 3;

struct Gait {
    float minHeight = 1e9f, meanHeight = 0, maxTilt = 0, meanTilt = 0;
    float travelled = 0;
    float onStep = 0;  // share of the time spent over the step's area
    bool everLimp = false;
};

class RagdollWalkTest : public RagdollSceneTest, public ::testing::WithParamInterface<float> {
protected:
    // Steers along a circle of `radius` for `seconds`, from a standing start.
    Gait WalkInCircles(float radius, float seconds) {
        const float speed = ragdoll->moveSpeed;
        const float rate = speed / radius;  // radians per second
        Seconds(0.5f);
        Gait g;
        Vector3 last = HipPosition();
        const int steps = static_cast<int>(seconds / kStep);
        for (int i = 0; i < steps; ++i) {
            const float a = rate * i * kStep;
            Stick({std::cos(a), std::sin(a)});  // turning left, camera looking along +Z
            StepFrames(1, kStep);
            const Vector3 hip = HipPosition();
            const float tilt = HipTilt();
            g.minHeight = std::min(g.minHeight, hip.y);
            g.meanHeight += hip.y / steps;
            g.maxTilt = std::max(g.maxTilt, tilt);
            g.meanTilt += tilt / steps;
            g.travelled += glm::length(Flat(hip - last));
            g.everLimp = g.everLimp || ragdoll->isRagdoll;
            if (hip.z > kStepNear) g.onStep += 1.0f / steps;
            last = hip;
        }
        return g;
    }
    void Report(const Gait& g) {
        RecordProperty("hip_min_height", std::to_string(g.minHeight));
        RecordProperty("hip_mean_height", std::to_string(g.meanHeight));
        RecordProperty("hip_max_tilt_degrees", std::to_string(g.maxTilt));
        RecordProperty("hip_mean_tilt_degrees", std::to_string(g.meanTilt));
        std::printf("hip height min %.2f mean %.2f, tilt max %.1f mean %.1f deg, %.0f units\n",
                    g.minHeight, g.meanHeight, g.maxTilt, g.meanTilt, g.travelled);
    }
};

// 0: flat ground; otherwise a step of that height across half the circle.
TEST_P(RagdollWalkTest, StaysUprightForAMinuteOfWalkingInCircles) {
    const float stepHeight = GetParam();
    Figure();
    if (stepHeight > 0) {
        GameObject* step = Create("Step");
        step->transform().SetPosition({0, stepHeight / 2, kStepNear + 3});
        step->AddComponent<BoxCollider>()->size = {20, stepHeight, 6};
    }
    const Gait g = WalkInCircles(4, 60);
    Report(g);
    EXPECT_FALSE(g.everLimp);
    EXPECT_GT(g.minHeight, 0.6f);
    EXPECT_GT(g.meanHeight, 0.8f);
    EXPECT_LT(g.maxTilt, 30.0f);
    EXPECT_LT(g.meanTilt, 8.0f);
    EXPECT_GT(g.travelled, 0.8f * 60 * ragdoll->moveSpeed) << "it kept walking";
    EXPECT_GT(g.onStep, 0.3f) << "round the circle, over the step and back";
}

INSTANTIATE_TEST_SUITE_P(Ground, RagdollWalkTest, ::testing::Values(0.0f, 0.15f),
                         [](const auto& info) {
                             return info.param > 0 ? std::string("OverALowStep")
                                                   : std::string("Flat");
                         });

}  // namespace
}  // namespace GameViewsTests
