#include "platform/navigation/detail/NavMeshTileWorkers.hpp"

#include <algorithm>

#include "platform/navigation/detail/NavMeshTileJob.hpp"

namespace Platform::NavigationDetail {

TileWorkers& TileWorkers::Get() {
    // Left to the end of the process: its threads wait for work, and a
    // static destructor joining them would run while other statics still
    // hold surfaces.
    static TileWorkers* workers = new TileWorkers;
    return *workers;
}

void TileWorkers::Add(TileJob& job, int helpers) {
    if (helpers <= 0) return;
    {
        std::lock_guard lock(mutex);
        jobs.push_back(Entry{&job, helpers, 0, false});
        while (static_cast<int>(threads.size()) < helpers) threads.emplace_back([this] { Run(); });
    }
    wake.notify_all();
}

void TileWorkers::Remove(TileJob& job) {
    std::unique_lock lock(mutex);
    const auto found =
        std::find_if(jobs.begin(), jobs.end(), [&](const Entry& e) { return e.job == &job; });
    if (found == jobs.end()) return;
    found->drained = true;
    left.wait(lock, [&] { return found->working == 0; });
    jobs.erase(found);
}

int TileWorkers::Threads() {
    std::lock_guard lock(mutex);
    return static_cast<int>(threads.size());
}

void TileWorkers::Run() {
    std::unique_lock lock(mutex);
    for (;;) {
        const auto open = std::find_if(jobs.begin(), jobs.end(), [](const Entry& e) {
            return !e.drained && e.working < e.helpers;
        });
        if (open == jobs.end()) {
            wake.wait(lock);
            continue;
        }
        // The entry stays in the list while a thread works on it: Remove
        // waits for it.
        ++open->working;
        lock.unlock();
        open->job->Work();
        lock.lock();
        --open->working;
        open->drained = true;
        left.notify_all();
    }
}

}  // namespace Platform::NavigationDetail
