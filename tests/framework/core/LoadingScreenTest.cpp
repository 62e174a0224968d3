// The loading routine: the bar runs on real time over the minimum, follows a
// slow load's progress / 0.9, waits on the launch condition with the bar
// full, ignores a second request, and stays up until the new scene's
// start-up says it is done.
#include "framework/core/LoadingScreen.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/time/Time.hpp"
#include "support/EngineFixture.hpp"

namespace {

using Vantoril::UI::LoadingScreen;

// Registers a "GameScene" that has nothing to prepare, then wires a loading screen to a hidden
// canvas. Individual tests may register the name again with a source of their own, which takes
// over from this one for their loads.
class LoadingScreenTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Platform::SceneSource source;
        source.build = [](Platform::Scene& scene, const std::shared_ptr<void>&) {
            scene.AddRoot(std::make_unique<Platform::GameObject>("Game"));
        };
        engine->Scenes().Register("GameScene", source);
        auto* root = Create("LoadingScreen");
        canvas = Create("Canvas", root);
        // The canvas is off before the screen gets it, so a test that later finds it active knows
        // that LoadScene switched it on.
        canvas->SetActive(false);
        screen = root->AddComponent<LoadingScreen>();
        screen->canvas = canvas;
        screen->Initialize();
        StepFrames(1);  // so the first step of a load sees a whole frame
    }
    bool Open() { return engine->Scenes().ActiveScene().Name() == "GameScene"; }
    // Frames until the scene opens, at most `limit`.
    int FramesUntilOpen(int limit = 1000) {
        // The limit turns a scene that never opens into a failed count instead of an endless loop.
        // A scene that is already open gives 0.
        int frames = 0;
        while (!Open() && frames < limit) {
            StepFrames(1);
            ++frames;
        }
        return frames;
    }

    Platform::GameObject* canvas = nullptr;
    LoadingScreen* screen = nullptr;
};

// The name becomes the end of the generated test's name, so it may hold only letters, digits and
// underscores, and must differ from the others.
struct FastLoad {
    const char* name;
    float minLoadTime;
    float timeScale;
};

class FastLoadTest : public LoadingScreenTest, public ::testing::WithParamInterface<FastLoad> {};

// Real time, not game time: a paused game still loads.
TEST_P(FastLoadTest, StillTakesTheMinimumOfRealTimeWithTheBarOnTime) {
    // Set before the load starts, so the whole of it runs at this scale. With 0 no game time
    // passes, and only a bar driven by real time can move.
    Platform::Time::SetTimeScale(GetParam().timeScale);
    const float minimum = GetParam().minLoadTime;
    screen->LoadScene("GameScene", minimum);
    EXPECT_TRUE(screen->Loading());
    EXPECT_TRUE(screen->Shown());
    EXPECT_TRUE(canvas->ActiveSelf());
    // The slow-load test counts 120 frames as 2 s, so a frame is 1/60 s. For a 1 s minimum half is
    // 30 frames and 29 are stepped. One frame is worth about 0.017 of that bar, so the 0.02
    // tolerance allows the count to be one frame off.
    const int half = static_cast<int>(minimum / 2 / Testing::kFrame);
    StepFrames(half - 1);
    EXPECT_NEAR(screen->Progress(), 0.5f, 0.02f);
    // Counts from the LoadScene call, not from the halfway point, so that the product with the
    // frame time is the whole length of the load.
    const int frames = half - 1 + FramesUntilOpen();
    EXPECT_NEAR(frames * Testing::kFrame, minimum, 3 * Testing::kFrame);
    EXPECT_FLOAT_EQ(screen->Progress(), 1.0f);
    EXPECT_TRUE(screen->Loading()) << "up until the new scene is done";
    EXPECT_TRUE(screen->Shown());
    // The test plays the part of the new scene here. Until this call the opened scene is still
    // covered, which the two checks above rely on.
    screen->OnLoadingFinished();
    EXPECT_FALSE(screen->Loading());
    EXPECT_FALSE(screen->Shown());
    EXPECT_FALSE(canvas->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Loads, FastLoadTest,
                         ::testing::Values(FastLoad{"Launch", 2.0f, 1.0f},
                                           FastLoad{"Reload", 1.0f, 1.0f},
                                           FastLoad{"ReloadWhilePaused", 1.0f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadingScreenTest, ASlowLoadMovesTheBarWithItsProgressOverNinetyPercent) {
    // Atomic because the preparation waits on a worker thread while the test writes from the main
    // one.
    std::atomic<float> fraction{0};
    std::atomic<bool> finish{false};
    Platform::SceneSource slow;
    // The worker reads this test's locals by reference until it sees the finish flag. Keep the
    // checks before that flag non-fatal: an early return would leave the worker reading variables
    // that are gone.
    slow.prepare = [&]() -> std::shared_ptr<void> {
        while (!finish) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return nullptr;
    };
    slow.preparedFraction = [&] { return fraction.load(); };
    slow.build = [](Platform::Scene& scene, const std::shared_ptr<void>&) {
        scene.AddRoot(std::make_unique<Platform::GameObject>("Game"));
    };
    engine->Scenes().Register("GameScene", slow);

    screen->LoadScene("GameScene", 1.0f);
    StepFrames(120);  // twice the minimum
    // The time share of the bar is long full, yet the bar shows 0 because the load has reported
    // nothing. The smaller of the two shares is what is seen.
    EXPECT_FLOAT_EQ(screen->Progress(), 0.0f);
    fraction = 0.5f;  // a load at 0.45 of its held-back 0.9
    StepFrames(2);
    EXPECT_NEAR(screen->Progress(), 0.5f, 1e-6f);
    EXPECT_FALSE(Open());
    finish = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the worker sees it
    // Fewer than 60 frames means the 1 s minimum is not counted afresh once the load is ready,
    // since it ran out during the wait.
    EXPECT_LT(FramesUntilOpen(), 60);
    EXPECT_FLOAT_EQ(screen->Progress(), 1.0f);
}

TEST_F(LoadingScreenTest, TheLaunchConditionHoldsTheSceneBackWithTheBarFull) {
    bool ready = false;
    screen->LoadScene("GameScene", 1.0f, [&ready] { return ready; });
    // About 3.3 s against a minimum of 1 s, so only the condition can still be holding the scene
    // back.
    StepFrames(200);
    EXPECT_FALSE(Open());
    EXPECT_FLOAT_EQ(screen->Progress(), 1.0f);
    ready = true;
    // The condition is asked again while waiting, not just once. Two frames leave room for seeing
    // the answer and then opening the scene.
    EXPECT_LE(FramesUntilOpen(), 2);
}

TEST_F(LoadingScreenTest, ASecondRequestWhileLoadingIsIgnoredWithoutAWord) {
    // Both scenes share this counter, so a build of either one shows up in it.
    int builds = 0;
    Platform::SceneSource counted;
    counted.build = [&builds](Platform::Scene& scene, const std::shared_ptr<void>&) {
        ++builds;
        scene.AddRoot(std::make_unique<Platform::GameObject>("Game"));
    };
    engine->Scenes().Register("GameScene", counted);
    engine->Scenes().Register("Other", counted);
    screen->LoadScene("GameScene", 1.0f);
    StepFrames(30);
    // A minimum of 0.1 s is about 6 frames. Had this request replaced the first, a scene would
    // open near frame 36 instead of frame 60.
    screen->LoadScene("Other", 0.1f);
    const int frames = 30 + FramesUntilOpen();
    EXPECT_NEAR(frames * Testing::kFrame, 1.0, 3 * Testing::kFrame) << "the first load's minimum";
    // Another second of frames gives a request that was queued rather than dropped time to open
    // its scene.
    StepFrames(60);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(engine->Scenes().ActiveScene().Name(), "GameScene");
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
