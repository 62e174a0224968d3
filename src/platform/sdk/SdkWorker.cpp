#include "platform/sdk/SdkWorker.hpp"

#include <exception>
#include <string>

#include "platform/log/Log.hpp"

namespace Platform {

SdkWorker::SdkWorker(const char* name) : name(name), thread([this] { Run(); }) {}

SdkWorker::~SdkWorker() {
    {
        std::lock_guard guard(mutex);
        stopping = true;
    }
    wake.notify_all();
    thread.join();
}

void SdkWorker::PostAfter(double seconds, std::function<void()> task) {
    const auto delay = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(seconds > 0 ? seconds : 0.0));
    {
        std::lock_guard guard(mutex);
        // multimap keeps equal keys in insertion order, which is the posting order.
        tasks.emplace(Clock::now() + delay, std::move(task));
    }
    wake.notify_all();
}

std::size_t SdkWorker::Pending() const {
    std::lock_guard guard(mutex);
    return tasks.size() + (running ? 1 : 0);
}

void SdkWorker::Run() {
    std::unique_lock lock(mutex);
    while (!stopping) {
        if (tasks.empty()) {
            wake.wait(lock);
            continue;
        }
        const auto due = tasks.begin()->first;
        if (Clock::now() < due) {
            wake.wait_until(lock, due);
            continue;
        }
        {
            auto task = std::move(tasks.begin()->second);
            tasks.erase(tasks.begin());
            running = true;
            lock.unlock();
            // A failing task must not take the service's thread down with it.
            try {
                task();
            } catch (const std::exception& error) {
                Log::Error(std::string(name) + ": a task failed: " + error.what());
            } catch (...) {
                Log::Error(std::string(name) + ": a task failed");
            }
        }  // the task's captures go before the lock is taken again
        lock.lock();
        running = false;
    }
}

}  // namespace Platform
