// The service thread: due-time order, its own thread, and a clean stop.
#include "platform/sdk/SdkWorker.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/log/Log.hpp"

namespace {

// Polls for 2000 rounds of at least a millisecond and then returns without a word, so a stuck
// worker shows up in the caller's checks.
void WaitIdle(const Platform::SdkWorker& worker) {
    for (int i = 0; i < 2000 && worker.Pending() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(SdkWorkerTest, RunsTasksByDueTimeThenPostingOrderOnItsOwnThread) {
    std::mutex mutex;
    std::vector<std::string> ran;
    std::atomic<bool> offCaller{true};
    const auto caller = std::this_thread::get_id();
    {
        // The block ends the worker's life before the list is read below without the mutex.
        Platform::SdkWorker worker("test");
        auto record = [&](std::string name) {
            return [&, name] {
                if (std::this_thread::get_id() == caller) offCaller = false;
                std::lock_guard guard(mutex);
                ran.push_back(name);
            };
        };
        // Posted first but due 50 ms later, so it must run last. The delay of -1 counts as due at
        // once and gains no lead over the tasks posted earlier.
        worker.PostAfter(0.05, record("late"));
        worker.Post(record("first"));
        worker.Post(record("second"));
        worker.PostAfter(-1, record("third"));
        WaitIdle(worker);
    }
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "third", "late"}));
    EXPECT_TRUE(offCaller);
}

TEST(SdkWorkerTest, AFailingTaskIsLoggedAndTheThreadGoesOn) {
    Platform::LogCapture log;
    std::atomic<bool> after{false};
    Platform::SdkWorker worker("test service");
    // An exception leaving a thread's function would end the whole process, so the worker has to
    // catch it.
    worker.Post([] { throw std::runtime_error("broken"); });
    worker.Post([&] { after = true; });
    WaitIdle(worker);
    EXPECT_TRUE(after);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "test service: a task failed: broken"));
}

TEST(SdkWorkerTest, DestructionDropsTasksThatAreNotDue) {
    std::atomic<bool> ran{false};
    {
        Platform::SdkWorker worker("test");
        // A destructor that waited for this task would hold the test up for a minute.
        worker.PostAfter(60, [&] { ran = true; });
    }
    EXPECT_FALSE(ran);
}

}  // namespace
