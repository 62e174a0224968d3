/*
 * Tells the current moment with its UTC offset, asking an installed source first and the system
 * clock otherwise.
 */
#include "platform/time/WallClock.hpp"

#include <chrono>
#include <ctime>
#include <mutex>

namespace Platform {

namespace {
std::mutex sourceMutex;
std::function<WallTime()>& Source() {
    static std::function<WallTime()> source;
    return source;
}
}  // namespace

std::int32_t WallClock::LocalOffsetAt(std::int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<std::int32_t>(local.tm_gmtoff);
}

WallTime WallClock::Now() {
    {
        std::lock_guard lock(sourceMutex);
        // The source runs with the lock held, so it must not call Now or SetSource itself: the
        // mutex is not recursive.
        if (Source()) return Source()();
    }
    const auto now = std::chrono::system_clock::now();
    const std::int64_t micros =
        std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
    return {micros, LocalOffsetAt(micros / 1'000'000)};
}

void WallClock::SetSource(std::function<WallTime()> source) {
    std::lock_guard lock(sourceMutex);
    Source() = std::move(source);
}

// An empty function tests false in Now, which then falls back to the system clock.
void WallClock::ResetSource() {
    SetSource(nullptr);
}

}  // namespace Platform
