#include "platform/app/HeadlessDriver.hpp"

#include <signal.h>
#include <atomic>
#include <cmath>
#include <csignal>
#include <thread>

namespace Platform {

namespace {
std::atomic<bool> quitRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
extern "C" void OnQuitSignal(int) {
    quitRequested.store(true);
}
}  // namespace

void QuitSignal::Install() {
    // Without SA_RESTART a system call that is waiting (an open, a read, a
    // sleep) returns EINTR, so the loop gets to see the request; with it, as
    // std::signal installs, a wait that never ends would swallow the signal.
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}
bool QuitSignal::Requested() {
    return quitRequested.load();
}
void QuitSignal::Request() {
    quitRequested.store(true);
}

bool HeadlessDriver::QuitRequested() const {
    return QuitSignal::Requested();
}

void HeadlessDriver::StepOne() {
    if (pacedToWallClock) {
        const auto now = std::chrono::steady_clock::now();
        if (pacedSeconds == 0) pacingStart = now;
        pacedSeconds += frameTime;
        std::this_thread::sleep_until(pacingStart +
                                      std::chrono::duration_cast<std::chrono::nanoseconds>(
                                          std::chrono::duration<double>(pacedSeconds)));
    }
    engine.Step(frameTime);
}

void HeadlessDriver::StepFrames(std::uint64_t frames) {
    for (std::uint64_t i = 0; i < frames && !QuitSignal::Requested(); ++i) StepOne();
}

void HeadlessDriver::StepSeconds(double seconds) {
    StepFrames(static_cast<std::uint64_t>(std::llround(seconds / frameTime)));
}

bool HeadlessDriver::RunUntil(const std::function<bool()>& done, double maxSeconds) {
    const double end = engine.Clock().realTime + maxSeconds;
    while (!done()) {
        if (QuitSignal::Requested() || engine.Clock().realTime + 1e-9 >= end) return false;
        StepOne();
    }
    return true;
}

}  // namespace Platform
