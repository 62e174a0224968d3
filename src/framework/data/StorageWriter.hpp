#pragma once
// Writes the snapshots of one file on a thread of its own, so that the
// thread that saves never waits for the disk. Snapshots reach the file in
// the order they were given, and one that is still waiting when a newer
// one comes is dropped: the newer holds everything it held, and writing it
// would only put the file back in time.
//
// Whoever owns the writer must keep its write function's targets alive
// until the writer is gone: its destruction waits for the last snapshot.
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace Vantoril::DataStorage {

class StorageWriter {
public:
    using Bytes = std::vector<std::uint8_t>;
    // Puts one snapshot in the file whole, or throws.
    using WriteFunction = std::function<void(const Bytes&)>;

    explicit StorageWriter(WriteFunction write);
    // Waits until the snapshots given are written (or have failed), then
    // stops the thread.
    ~StorageWriter();
    StorageWriter(const StorageWriter&) = delete;
    StorageWriter& operator=(const StorageWriter&) = delete;

    // Hands the snapshot to the writer's thread, started at the first one,
    // and returns at once.
    void Queue(Bytes bytes);
    // Writes on the calling thread once the write under way has ended, in
    // place of a snapshot still waiting, and raises its failure.
    void WriteNow(const Bytes& bytes);
    // Returns once nothing waits and nothing is being written.
    void Wait();
    // Why the last write to end failed, or null when it succeeded (or none
    // ended yet). A failure stands until a later write succeeds.
    std::exception_ptr Failure() const;

private:
    void Run();
    // Writes outside the lock and records the outcome.
    void WriteUnlocked(std::unique_lock<std::mutex>& lock, const Bytes& bytes);

    WriteFunction write;
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::optional<Bytes> waiting;
    bool writing = false;
    bool stopping = false;
    std::exception_ptr failure;
    std::thread thread;
};

}  // namespace Vantoril::DataStorage
