// A process killed at a random moment while it saves over and over: the next
// launch must find the content of the last finished save or of the one that
// was under way, never an empty or unreadable store.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>

#include "StorageFixture.hpp"

namespace {

using Vantoril::DataStorage::DataStorage;
using Vantoril::DataStorage::PersistentData;

// The content of save number k. Its size moves with k, so a torn write would
// show as a wrong length as well as wrong bytes.
void Fill(PersistentData& data, std::int64_t k) {
    data.Clear();
    data.Set("counter", k);
    data.Set("star", static_cast<std::int32_t>(k % 1000));
    data.Set("payload", std::string(static_cast<std::size_t>((k * 7919) % 30000), 'a' + k % 26));
    for (std::int64_t i = 0; i < k % 300; ++i) data.Set("key_" + std::to_string(i), i * k);
}

PersistentData Content(std::int64_t k) {
    PersistentData data;
    Fill(data, k);
    return data;
}

// How the child saves: waited for on its own thread, or handed to the
// writer thread and flushed before it is reported.
enum class SaveMode { WaitedFor, InTheBackground };

// The child: saves k+1, k+2, ... and reports each finished save on the pipe.
[[noreturn]] void SaveForever(int reportFd, SaveMode mode) {
    try {
        DataStorage storage("data.dat");
        std::int64_t k = storage.Get<std::int64_t>("counter", -1);
        if (k < 0) ::_exit(3);  // a launch that found no content
        for (;;) {
            ++k;
            Fill(storage.Data(), k);
            if (mode == SaveMode::InTheBackground) {
                storage.SaveInBackground();
                storage.Flush();
            } else {
                storage.Save();
            }
            if (::write(reportFd, &k, sizeof k) != static_cast<ssize_t>(sizeof k)) ::_exit(4);
        }
    } catch (...) {
        ::_exit(2);
    }
}

class StorageCrashTest : public Testing::StorageTest,
                         public ::testing::WithParamInterface<SaveMode> {};

TEST_P(StorageCrashTest, AKillAtAnyMomentLeavesThePreviousOrTheNewContent) {
    constexpr int kKills = 200;
    constexpr std::uint32_t kSeed = 0x5eed'1e57;
    {
        DataStorage storage("data.dat");
        Fill(storage.Data(), 0);
        storage.Save();
    }
    std::mt19937 random(kSeed);
    // Up to a few saves' worth of time, so kills land in start-up, in a
    // save's every step and between saves.
    std::uniform_int_distribution<int> delayMicroseconds(0, 6000);
    std::int64_t current = 0;
    int caughtMidSave = 0;

    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill) + ", seed " + std::to_string(kSeed));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            SaveForever(fds[1], GetParam());
        }
        ::close(fds[1]);
        ::usleep(static_cast<useconds_t>(delayMicroseconds(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "the child ended by itself with " << WEXITSTATUS(status);

        std::int64_t finished = current;
        std::int64_t reported = 0;
        while (::read(fds[0], &reported, sizeof reported) == static_cast<ssize_t>(sizeof reported))
            finished = reported;
        ::close(fds[0]);

        std::int64_t found = -1;
        ASSERT_NO_THROW({
            DataStorage storage("data.dat");
            found = storage.Get<std::int64_t>("counter", -1);
            ASSERT_TRUE(found == finished || found == finished + 1)
                << "found save " << found << " after save " << finished << " had finished";
            ASSERT_TRUE(storage.Data() == Content(found)) << "save " << found << " is not whole";
        });
        if (found == finished + 1) ++caughtMidSave;
        current = found;
    }

    EXPECT_FALSE(ErrorStartsWith("Exception deserialize")) << "a file was found damaged";
    for (const auto& name : Files())
        EXPECT_EQ(name.find("corrupt"), std::string::npos) << name << " was put aside";
    int recoveries = 0;
    for (const auto& line : log.Texts(Platform::LogLevel::Error))
        if (line.rfind("Recover ", 0) == 0) ++recoveries;
    RecordProperty("saves", std::to_string(current));
    RecordProperty("recovered_from_backup", std::to_string(recoveries));
    RecordProperty("killed_after_rename_before_report", std::to_string(caughtMidSave));
}

INSTANTIATE_TEST_SUITE_P(Storage, StorageCrashTest,
                         ::testing::Values(SaveMode::WaitedFor, SaveMode::InTheBackground),
                         [](const auto& info) {
                             return std::string(info.param == SaveMode::WaitedFor
                                                    ? "WaitedFor"
                                                    : "InTheBackground");
                         });

}  // namespace
