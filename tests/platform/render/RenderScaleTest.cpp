// The render scale: what the option takes, and how an automatic scale
// follows frame times. The machines below are frame-time models: a part of
// the frame that every scale pays and a part that grows with the pixels
// shaded, as a software renderer's does.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "platform/render/AdaptiveRenderScale.hpp"
#include "platform/render/RenderScale.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/scene/Engine.hpp"

namespace RenderTests {
namespace {

using Platform::AdaptiveRenderScale;
using Platform::RenderScale;

TEST(RenderScaleTest, TakesAutoOrAShareFromHalfToWhole) {
    struct Case {
        const char* text;
        bool taken;
        bool automatic;
        float share;
    };
    const Case cases[] = {
        {"auto", true, true, 1},      {"1", true, false, 1},          {"0.5", true, false, 0.5f},
        {"0.75", true, false, 0.75f}, {"0.625", true, false, 0.625f}, {"1.0", true, false, 1},
        {"0.49", false, false, 0},    {"1.01", false, false, 0},      {"0", false, false, 0},
        {"-0.75", false, false, 0},   {"nan", false, false, 0},       {"inf", false, false, 0},
        {"", false, false, 0},        {"Auto", false, false, 0},      {"0,75", false, false, 0},
        {" 0.75", false, false, 0},   {"0.75x", false, false, 0},     {"half", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        const auto scale = Platform::ParseRenderScale(c.text);
        ASSERT_EQ(scale.has_value(), c.taken);
        const std::string problem = Platform::RenderScaleProblem(c.text);
        if (!c.taken) {
            EXPECT_EQ(problem,
                      std::string("must be auto or a number from 0.5 to 1, got '") + c.text + "'");
            continue;
        }
        EXPECT_TRUE(problem.empty()) << problem;
        EXPECT_EQ(scale->automatic, c.automatic);
        if (!c.automatic) {
            EXPECT_FLOAT_EQ(scale->share, c.share);
        }
    }
}

TEST(RenderScaleTest, ScaledSizesRoundAndNeverVanish) {
    EXPECT_EQ(Platform::ScaledSize(1280, 0.5f), 640);
    EXPECT_EQ(Platform::ScaledSize(1280, 0.625f), 800);
    EXPECT_EQ(Platform::ScaledSize(721, 0.5f), 361);  // 360.5 rounds up
    EXPECT_EQ(Platform::ScaledSize(719, 0.75f), 539);
    EXPECT_EQ(Platform::ScaledSize(1, 0.5f), 1);
}

// A machine's frame time at a scale, in seconds.
using Machine = std::function<double(float scale, int frame)>;

Machine FixedPlusPixels(double fixedMs, double pixelsMsAtFull) {
    return [=](float scale, int) { return (fixedMs + pixelsMsAtFull * scale * scale) / 1000; };
}

struct ScaleHistory {
    float final = 1;
    std::vector<int> changeFrames;
    std::vector<float> scales;  // after each change
};

ScaleHistory Play(const Machine& machine, int frames) {
    AdaptiveRenderScale adaptive;
    ScaleHistory run;
    for (int frame = 0; frame < frames; ++frame)
        if (adaptive.AddFrame(machine(adaptive.Scale(), frame))) {
            run.changeFrames.push_back(frame);
            run.scales.push_back(adaptive.Scale());
        }
    run.final = adaptive.Scale();
    return run;
}

struct MachineCase {
    const char* name;
    Machine machine;
    float settled;
    std::size_t changes;
};

void PrintTo(const MachineCase& c, std::ostream* os) {
    *os << c.name;
}

class AdaptiveRenderScaleTest : public ::testing::TestWithParam<MachineCase> {};

// A minute of frames: the scale ends where the frames fit the 60 Hz budget,
// as large as that allows, after as few changes as it takes.
TEST_P(AdaptiveRenderScaleTest, SettlesWhereTheFramesFitAfterFewChanges) {
    const MachineCase& c = GetParam();
    const ScaleHistory run = Play(c.machine, 3600);
    EXPECT_FLOAT_EQ(run.final, c.settled);
    EXPECT_EQ(run.changeFrames.size(), c.changes);
    for (float scale : run.scales) {
        EXPECT_GE(scale, RenderScale::kMin);
        EXPECT_LE(scale, RenderScale::kMax);
    }
    // A usual frame at the scale settled on fits the budget, unless the
    // smallest scale cannot make it fit.
    if (c.settled > RenderScale::kMin) {
        EXPECT_LE(c.machine(c.settled, 1), 1.0 / 60);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Machines, AdaptiveRenderScaleTest,
    ::testing::Values(
        // Many cores: the full picture in 11 ms.
        MachineCase{"FastStaysWhole", FixedPlusPixels(5, 6), 1, 0},
        // Two cores: 30 ms whole; one step, straight to the share that fits.
        MachineCase{"TwoCoresStepOnceToFit", FixedPlusPixels(7.5, 22.5), 0.625f, 1},
        // Just over: one notch down, and the estimate keeps it from
        // climbing back into a miss.
        MachineCase{"JustOverStepsOneNotch", FixedPlusPixels(4, 14), 0.875f, 1},
        // Nothing fits: half size, and no change after it.
        MachineCase{"TooSlowStopsAtHalf", FixedPlusPixels(20, 40), 0.5f, 1},
        // Spikes (a frame in four takes 40 ms) leave the median alone.
        MachineCase{"SpikesAreNotMisses",
                    [](float scale, int frame) {
                        return frame % 4 == 0 ? 0.040 : (5 + 6 * scale * scale) / 1000;
                    },
                    1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A slow start (a level loading) then room: the scale climbs back one step
// at a time, each after a calm spell, to full size.
TEST(AdaptiveRenderScaleGrowthTest, ClimbsBackStepByStepWhenTheLoadGoes) {
    const Machine machine = [](float scale, int frame) {
        return frame < 60 ? 0.100 : (2 + 4 * scale * scale) / 1000;
    };
    const ScaleHistory run = Play(machine, 3600);
    EXPECT_FLOAT_EQ(run.final, 1);
    ASSERT_EQ(run.scales.size(), 5u);
    EXPECT_FLOAT_EQ(run.scales[0], 0.5f);
    for (std::size_t i = 1; i < run.scales.size(); ++i) {
        EXPECT_FLOAT_EQ(run.scales[i], run.scales[i - 1] + AdaptiveRenderScale::kStep);
        EXPECT_GE(run.changeFrames[i] - run.changeFrames[i - 1], 180) << "step " << i;
    }
}

// A machine whose cost jumps between two scales fools the estimate: each
// step up misses and is taken back. The tries grow rarer, to one a minute,
// so the picture does not pump.
TEST(AdaptiveRenderScaleGrowthTest, AStepUpThatMissesIsTriedEverMoreRarely) {
    const Machine machine = [](float scale, int) { return scale > 0.8f ? 0.020 : 0.008; };
    const int minute = 3600;
    const ScaleHistory run = Play(machine, minute * 3);
    EXPECT_FLOAT_EQ(run.final, 0.75f);
    std::vector<int> calm;  // frames at 0.75 before each try
    for (std::size_t i = 1; i < run.changeFrames.size(); ++i)
        if (run.scales[i] > run.scales[i - 1])
            calm.push_back(run.changeFrames[i] - run.changeFrames[i - 1]);
    ASSERT_GE(calm.size(), 4u);
    for (std::size_t i = 1; i < calm.size(); ++i) EXPECT_GE(calm[i], calm[i - 1]);
    EXPECT_GE(calm[3], calm[0] * 8);
    EXPECT_GE(calm.back(), minute - 1);
    int late = 0;
    for (int frame : run.changeFrames) late += frame >= minute ? 1 : 0;
    EXPECT_LE(late, 4) << "changes in the second and third minute";
}

// ---- the renderer's side: a backend that records the scale it is given ----

class ScaleRecordingBackend final : public Platform::IRenderBackend {
public:
    explicit ScaleRecordingBackend(bool followsLoad) : followsLoad(followsLoad) {}
    void Draw(const Platform::RenderView&, const Platform::RenderList&) override {}
    void Screenshot(const std::filesystem::path&) override {}
    Platform::Picture ReadPicture() override { return {}; }
    void Finish() override { ++finished; }
    void SetSceneScale(float share) override { scale = share; }
    float SceneScale() const override { return scale; }
    bool SceneScaleFollowsLoad() const override { return followsLoad; }

    bool followsLoad;
    float scale = 0.9f;  // neither 1 nor a step: set by the renderer or not at all
    int finished = 0;
};

TEST(RendererScaleTest, AutomaticFollowsTheFramesOnlyWhereTheTierAsksAndFixedNever) {
    struct Case {
        const char* name;
        bool followsLoad;
        RenderScale asked;
        float before, after;  // 30 slow frames in between
        bool waitsForFrames;
    };
    const Case cases[] = {
        {"AutomaticOnASoftwareTier", true, RenderScale::Automatic(), 1, 0.625f, true},
        {"AutomaticOnAGpuTier", false, RenderScale::Automatic(), 1, 1, false},
        {"FixedOnASoftwareTier", true, RenderScale::Fixed(0.75f), 0.75f, 0.75f, false},
        {"FixedOnAGpuTier", false, RenderScale::Fixed(0.5f), 0.5f, 0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto backend = std::make_unique<ScaleRecordingBackend>(c.followsLoad);
        ScaleRecordingBackend& recorded = *backend;
        Platform::Renderer renderer(std::move(backend));
        renderer.SetRenderScale(c.asked);
        EXPECT_FLOAT_EQ(recorded.scale, c.before);
        Platform::Engine engine;
        renderer.Render(engine);
        // Only a scale that follows the frames needs each one's drawing in its time.
        EXPECT_EQ(recorded.finished, c.waitsForFrames ? 1 : 0);
        for (int i = 0; i < 30; ++i) renderer.FrameWorked(0.030);
        EXPECT_FLOAT_EQ(recorded.scale, c.after);
        EXPECT_FLOAT_EQ(renderer.SceneScale(), c.after);
    }
}

}  // namespace
}  // namespace RenderTests
