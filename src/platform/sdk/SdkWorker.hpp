#pragma once
// The thread on which a stand-in service does its work and delivers its
// notifications. Tasks run one at a time, in the order of their due times
// (equal times in posting order). Destruction stops the thread and drops the
// tasks that are not due yet; a task that is running is finished first.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace Platform {

class SdkWorker {
public:
    using Clock = std::chrono::steady_clock;

    explicit SdkWorker(const char* name);
    ~SdkWorker();
    SdkWorker(const SdkWorker&) = delete;
    SdkWorker& operator=(const SdkWorker&) = delete;

    void Post(std::function<void()> task) { PostAfter(0.0, std::move(task)); }
    // Negative delays count as zero.
    void PostAfter(double seconds, std::function<void()> task);

    bool IsWorkerThread() const { return std::this_thread::get_id() == thread.get_id(); }
    // Tasks posted and not yet finished (a delayed one counts while it waits).
    std::size_t Pending() const;

private:
    void Run();

    const char* name;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::multimap<Clock::time_point, std::function<void()>> tasks;
    bool running = false;
    bool stopping = false;
    std::thread thread;
};

}  // namespace Platform
