#include "platform/app/HeadlessDriver.hpp"

#include <atomic>
#include <cmath>
#include <csignal>
#include <thread>

namespace Platform {

namespace {
std::atomic<bool> quitRequested{false};
extern "C" void OnQuitSignal(int) {
    quitRequested.store(true);
}
}  // namespace

void QuitSignal::Install() {
    std::signal(SIGINT, OnQuitSignal);
    std::signal(SIGTERM, OnQuitSignal);
}
bool QuitSignal::Requested() {
    return quitRequested.load();
}
void QuitSignal::Request() {
    quitRequested.store(true);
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
