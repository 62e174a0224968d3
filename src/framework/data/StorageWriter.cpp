/*
 * Runs a single-slot handoff between saving threads and one worker. Queue fills the slot, Run
 * empties it, and WriteNow bypasses it, but both writing paths end in WriteUnlocked. One mutex
 * guards the slot, the flags and the last failure, and one condition variable announces every
 * change to them.
 */
#include "framework/data/StorageWriter.hpp"

#include <utility>

namespace Vantoril::DataStorage {

StorageWriter::StorageWriter(WriteFunction write) : write(std::move(write)) {}

StorageWriter::~StorageWriter() {
    // Stopping is set only after the slot has drained, and the join must come before the members
    // Run uses are destroyed.
    Wait();
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    if (thread.joinable()) thread.join();
}

void StorageWriter::Queue(Bytes bytes) {
    std::unique_lock lock(mutex);
    // Started before the snapshot is taken in: a thread that cannot be made
    // leaves nothing behind that Wait would wait for.
    if (!thread.joinable()) thread = std::thread([this] { Run(); });
    waiting = std::move(bytes);
    lock.unlock();
    changed.notify_all();
}

void StorageWriter::WriteNow(const Bytes& bytes) {
    std::unique_lock lock(mutex);
    waiting.reset();
    changed.wait(lock, [this] { return !writing; });
    WriteUnlocked(lock, bytes);
    if (failure) std::rethrow_exception(failure);
}

void StorageWriter::Wait() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return !waiting && !writing; });
}

std::exception_ptr StorageWriter::Failure() const {
    std::lock_guard lock(mutex);
    return failure;
}

void StorageWriter::Run() {
    std::unique_lock lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return stopping || (waiting && !writing); });
        if (waiting && !writing) {
            const Bytes bytes = std::move(*waiting);
            // A moved-from optional still counts as filled, so without the reset the loop would
            // write an emptied snapshot next.
            waiting.reset();
            WriteUnlocked(lock, bytes);
            continue;
        }
        if (stopping) return;
    }
}

void StorageWriter::WriteUnlocked(std::unique_lock<std::mutex>& lock, const Bytes& bytes) {
    // Set before the lock is released, so the other writing path sees it and waits instead of
    // writing at the same time.
    writing = true;
    lock.unlock();
    std::exception_ptr failed;
    try {
        write(bytes);
    } catch (...) {
        // An exception leaving the worker thread would end the program, so it is kept for Failure
        // and WriteNow.
        failed = std::current_exception();
    }
    lock.lock();
    writing = false;
    failure = failed;
    changed.notify_all();
}

}  // namespace Vantoril::DataStorage
