// The writer thread behind background saves, over a disk that the test can
// hold in the middle of a write: what reaches the file, in which order, and
// what the owner waits for.
#include "framework/data/StorageWriter.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using Vantoril::DataStorage::StorageWriter;
using Bytes = StorageWriter::Bytes;
using namespace std::chrono_literals;

// Records every snapshot written. While held, a write stops inside itself
// until released, the way a slow fsync keeps the writer busy.
class HeldDisk {
public:
    // The function keeps a pointer to this disk, so the disk has to outlive the writer that is
    // given it.
    StorageWriter::WriteFunction Function() {
        return [this](const Bytes& bytes) { Write(bytes); };
    }
    void Hold() {
        std::lock_guard lock(mutex);
        held = true;
    }
    void Release() {
        {
            std::lock_guard lock(mutex);
            held = false;
        }
        changed.notify_all();
    }
    // Blocks until n writes have begun.
    void AwaitStarted(std::size_t n) {
        std::unique_lock lock(mutex);
        // Tests a running count, not a single signal, so it returns at once if the writes began
        // before the call.
        changed.wait(lock, [&] { return started >= n; });
    }
    // Applies to one write: the write that fails resets the flag, and later ones succeed.
    void FailNext() {
        std::lock_guard lock(mutex);
        failNext = true;
    }
    std::vector<Bytes> Written() const {
        std::lock_guard lock(mutex);
        return written;
    }

private:
    void Write(const Bytes& bytes) {
        std::unique_lock lock(mutex);
        ++started;
        // One condition variable serves both those waiting for a start and those waiting for a
        // release. Waking a single waiter could pick the wrong one.
        changed.notify_all();
        // Waiting gives up the mutex, so the test can still call Release, FailNext and Written
        // while a write is stuck here. The start was counted before this point, which lets
        // AwaitStarted return during a held write.
        changed.wait(lock, [&] { return !held; });
        // Checked after the hold, and a failing write throws before it is recorded, so Written
        // lists successful writes alone.
        if (failNext) {
            failNext = false;
            throw std::runtime_error("disk full");
        }
        written.push_back(bytes);
    }

    mutable std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    bool failNext = false;
    std::size_t started = 0;
    std::vector<Bytes> written;
};

Bytes Snapshot(std::uint8_t n) {
    return Bytes{n};
}

// Snapshots numbered in the order they were given reach the disk in that
// order, ending with the newest.
::testing::AssertionResult InOrderEndingWith(const std::vector<Bytes>& written, std::uint8_t last) {
    // One-byte snapshots compare by their number. The comparison is strict, so a snapshot written
    // twice fails too, while gaps are allowed: {1, 3} and {1, 2, 3} both pass for 3.
    for (std::size_t i = 1; i < written.size(); ++i)
        if (!(written[i - 1] < written[i]))
            return ::testing::AssertionFailure() << "snapshot " << int(written[i][0])
                                                 << " written after " << int(written[i - 1][0]);
    if (written.empty() || written.back() != Snapshot(last))
        return ::testing::AssertionFailure() << "the newest snapshot is not the last written";
    return ::testing::AssertionSuccess();
}

// Held in its first write, as behind a slow fsync.
class StorageWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hold must come before the first snapshot is queued, or that write could be over
        // before the test begins.
        disk.Hold();
        writer.Queue(Snapshot(1));
        // From here on snapshot 1 is inside its write and no longer waiting, so a later snapshot
        // cannot take its place.
        disk.AwaitStarted(1);
    }
    // The writer waits for its write when it is destroyed. Without this release, a test that stops
    // early with the disk held would hang there.
    void TearDown() override { disk.Release(); }

    // Declared before the writer, and so destroyed after it: the writer's last write still finds
    // the disk.
    HeldDisk disk;
    StorageWriter writer{disk.Function()};
};

TEST_F(StorageWriterTest, SnapshotsQueuedMeanwhileCoalesceToTheNewest) {
    // While snapshot 1 is held, each new one replaces the one waiting, so 2 to 8 are dropped and
    // just 9 follows 1.
    for (std::uint8_t n = 2; n <= 9; ++n) writer.Queue(Snapshot(n));
    disk.Release();
    writer.Wait();
    EXPECT_EQ(disk.Written(), (std::vector<Bytes>{Snapshot(1), Snapshot(9)}));
}

TEST_F(StorageWriterTest, AWriteNowWaitsForTheWriteUnderWayAndNothingOlderFollowsIt) {
    writer.Queue(Snapshot(2));
    // Called on another thread because it blocks until the disk is released, and this thread has
    // to do the releasing.
    auto now = std::async(std::launch::async, [&] { writer.WriteNow(Snapshot(3)); });
    EXPECT_EQ(now.wait_for(50ms), std::future_status::timeout) << "two writes of one file at once";
    disk.Release();
    now.get();
    writer.Wait();
    // Whether snapshot 2 still gets written depends on which thread goes first after the release,
    // so both outcomes are accepted as long as 3 comes last.
    EXPECT_TRUE(InOrderEndingWith(disk.Written(), 3));
}

TEST_F(StorageWriterTest, ASnapshotQueuedAfterAWriteNowFollowsIt) {
    auto later = std::async(std::launch::async, [&] {
        writer.WriteNow(Snapshot(2));
        // Queued after WriteNow has returned on the same thread, so 3 cannot overtake or replace
        // 2.
        writer.Queue(Snapshot(3));
    });
    disk.Release();
    later.get();
    writer.Wait();
    EXPECT_EQ(disk.Written(), (std::vector<Bytes>{Snapshot(1), Snapshot(2), Snapshot(3)}));
}

TEST_F(StorageWriterTest, QueueReturnsWhileTheDiskIsBusy) {
    const auto queued = std::async(std::launch::async, [&] { writer.Queue(Snapshot(2)); });
    EXPECT_EQ(queued.wait_for(5s), std::future_status::ready)
        << "a save waited for the write before it";
}

TEST(StorageWriterEnd, WaitsForTheLastSnapshot) {
    HeldDisk disk;
    auto writer = std::make_unique<StorageWriter>(disk.Function());
    disk.Hold();
    writer->Queue(Snapshot(1));
    disk.AwaitStarted(1);
    writer->Queue(Snapshot(2));
    // Destruction blocks while the disk is held, so it runs on another thread. At this moment
    // snapshot 1 is being written and 2 is still waiting; both must reach the disk.
    auto ended = std::async(std::launch::async, [&] { writer.reset(); });
    EXPECT_EQ(ended.wait_for(50ms), std::future_status::timeout)
        << "the writer went with a write under way";
    disk.Release();
    ended.get();
    EXPECT_EQ(disk.Written(), (std::vector<Bytes>{Snapshot(1), Snapshot(2)}));
}

TEST(StorageWriterFailure, StandsUntilALaterWriteSucceeds) {
    HeldDisk disk;
    StorageWriter writer(disk.Function());
    EXPECT_EQ(writer.Failure(), nullptr);

    disk.FailNext();
    writer.Queue(Snapshot(1));
    // Wait returns normally even though the write failed; the error is learned from Failure().
    writer.Wait();
    ASSERT_NE(writer.Failure(), nullptr);
    EXPECT_THROW(std::rethrow_exception(writer.Failure()), std::runtime_error);
    writer.Wait();
    EXPECT_NE(writer.Failure(), nullptr) << "the file still lacks the last snapshot";

    writer.Queue(Snapshot(2));
    writer.Wait();
    EXPECT_EQ(writer.Failure(), nullptr);

    disk.FailNext();
    // Unlike a queued write, this one throws to its caller, and the error is kept for Failure() as
    // well.
    EXPECT_THROW(writer.WriteNow(Snapshot(3)), std::runtime_error);
    EXPECT_NE(writer.Failure(), nullptr);
    EXPECT_EQ(disk.Written(), std::vector<Bytes>{Snapshot(2)});
}

}  // namespace
