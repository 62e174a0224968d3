#pragma once
// Private to the navigation sources: the threads that rasterise tiles for
// every build of the process. They are started when a job first asks for
// them and then kept: a pursuer's turn hands out a few jobs of a dozen tiles,
// and a thread started for each job would cost its start and a cold heap
// every time.
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

namespace Platform::NavigationDetail {

class TileJob;

class TileWorkers {
public:
    // The process's workers; never torn down, since a build may run from
    // any object's destructor.
    static TileWorkers& Get();

    // Lets up to `helpers` threads work on `job` (TileJob::Work), starting
    // threads as needed. The job stays valid until Remove.
    void Add(TileJob& job, int helpers);
    // Returns once no thread works on `job` any more and none will.
    void Remove(TileJob& job);

    // Threads started so far.
    int Threads();

private:
    TileWorkers() = default;
    struct Entry {
        TileJob* job = nullptr;
        int helpers = 0;  // at most this many threads at once
        int working = 0;
        bool drained = false;  // a thread found no tile left to start
    };
    void Run();

    std::mutex mutex;
    std::condition_variable wake;  // a job was added
    std::condition_variable left;  // a thread left a job
    std::list<Entry> jobs;         // oldest first
    std::vector<std::thread> threads;
};

}  // namespace Platform::NavigationDetail
