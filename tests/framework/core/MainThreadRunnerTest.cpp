// The main-thread queue: one action per frame, oldest first, from any thread.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "framework/core/MainThreadRunner.hpp"
#include "support/FrameworkFixture.hpp"

using Vantoril::GameCore::MainThreadRunner;

namespace {

class MainThreadRunnerTest : public Testing::FrameworkTest {
protected:
    // The runner is fetched after the base set-up, and the one frame is spent before a test queues
    // anything, so the frame counts in the tests begin with the first action.
    void SetUp() override {
        FrameworkTest::SetUp();
        runner = MainThreadRunner::Instance();
        StepFrames(1);  // the runner starts
    }
    MainThreadRunner* runner = nullptr;
};

TEST_F(MainThreadRunnerTest, ActionsQueuedTogetherRunOnePerFrameInOrder) {
    std::vector<int> ran;
    // The index is captured by value, since the actions run after the loop variable is gone, while
    // the list is shared by reference.
    for (int i = 0; i < 3; ++i) runner->Enqueue([&ran, i] { ran.push_back(i); });
    EXPECT_TRUE(ran.empty());
    for (int frame = 1; frame <= 3; ++frame) {
        StepFrames(1);
        EXPECT_EQ(ran.size(), static_cast<std::size_t>(frame));
    }
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
}

TEST_F(MainThreadRunnerTest, ActionEnqueuedByAnActionRunsOnALaterFrame) {
    std::vector<std::string> ran;
    runner->Enqueue([&] {
        ran.push_back("outer");
        // Queues from inside a running action, so the runner has to accept new work while it is
        // executing old work. Running "inner" in the same frame would break the limit of one
        // action per frame.
        runner->Enqueue([&] { ran.push_back("inner"); });
    });
    StepFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"outer"}));
    StepFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(MainThreadRunnerTest, FailingActionIsLoggedAndTheNextRunsNextFrame) {
    bool second = false;
    // The exception must not leave the frame step. The failed action still uses up its frame,
    // which is why the second has not run after the first step.
    runner->Enqueue([] { throw std::runtime_error("sdk callback failed"); });
    runner->Enqueue([&] { second = true; });
    StepFrames(1);
    EXPECT_FALSE(second);
    EXPECT_FALSE(log.Texts(Platform::LogLevel::Error).empty());
    StepFrames(1);
    EXPECT_TRUE(second);
}

TEST_F(MainThreadRunnerTest, ConcurrentProducersKeepEachThreadsOrderAndLoseNothing) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 200;
    // Needs no lock, because only the actions touch it and they all run on the main thread. The
    // counter below is atomic so that it stays valid even if that rule is broken.
    std::vector<std::vector<int>> seen(kThreads);
    const auto mainThread = std::this_thread::get_id();
    std::atomic<int> offMain{0};
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t)
        producers.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i)
                runner->Enqueue([&, t, i] {
                    if (std::this_thread::get_id() != mainThread) ++offMain;
                    seen[t].push_back(i);
                });
        });
    // The main thread keeps stepping while the producers push.
    int frames = 0;
    // With one action per frame, 8 threads times 200 actions need at least 1600 frames, and the 10
    // extra bound the loop at 1610.
    while (frames < kThreads * kPerThread + 10) {
        StepFrames(1);
        ++frames;
        if (runner->Pending() == 0 && frames > 50) {
            bool allJoinable = true;
            for (auto& p : producers) allJoinable &= p.joinable();
            if (allJoinable) break;
        }
    }
    // Joining comes before the final drain. Once the producers have ended nothing more can be
    // queued, so an empty queue then means that all 1600 actions have been taken.
    for (auto& p : producers) p.join();
    while (runner->Pending() > 0) StepFrames(1);
    EXPECT_EQ(offMain, 0);
    // Only the order within one thread is checked. How the threads' actions interleave is left
    // open, as it depends on scheduling.
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kPerThread)) << t;
        for (int i = 0; i < kPerThread; ++i) EXPECT_EQ(seen[t][i], i);
    }
}

TEST_F(MainThreadRunnerTest, CopyLoadedWithALaterSceneDestroysItself) {
    engine->Scenes().Register("Again",
                              {nullptr, [](Platform::Scene& scene, const std::shared_ptr<void>&) {
                                   auto object = std::make_unique<Platform::GameObject>("copy");
                                   // The copy is made while the first runner lives on outside the
                                   // scene being replaced, so two exist until the newcomer gives
                                   // way.
                                   object->AddComponent<MainThreadRunner>();
                                   scene.AddRoot(std::move(object));
                               }});
    engine->Scenes().LoadScene("Again");
    StepFrames(1);
    EXPECT_EQ(MainThreadRunner::Instance(), runner);
    EXPECT_EQ(engine->FindObjectsOfType<MainThreadRunner>().size(), 1u);
}

}  // namespace
