// Ctrl+C and SIGTERM reach the program even while it waits in a system call.
#include "platform/app/HeadlessDriver.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/files/ScratchDirectory.hpp"

namespace {

// In a child process: the quit request is process-wide and stays set.
// The main thread waits to open a FIFO that nobody writes; SIGTERM must end
// that wait (EINTR). A restarting handler would resume the wait, which a
// writer opening the FIFO ends after a few seconds: exit code 1, not 0.
void WaitOnAFifoAndGetSigterm(const std::filesystem::path& fifo) {
    Platform::QuitSignal::Install();
    const pthread_t waiter = ::pthread_self();
    std::thread signaller([waiter, fifo] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::pthread_kill(waiter, SIGTERM);
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    });
    signaller.detach();
    const int fd = ::open(fifo.c_str(), O_RDONLY);
    const bool interrupted = fd < 0 && errno == EINTR;
    std::_Exit(interrupted && Platform::QuitSignal::Requested() ? 0 : 1);
}

TEST(QuitSignalDeathTest, InterruptsABlockedWaitAndIsSeen) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Testing::ScratchDirectory scratch;
    const auto fifo = scratch.Path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EXIT(WaitOnAFifoAndGetSigterm(fifo), ::testing::ExitedWithCode(0), "");
}

}  // namespace
