/*
 * Turns wall-clock readings into 100 ns ticks, and ticks into seconds and days.
 */
#include "framework/core/TimeUtils.hpp"

#include "platform/time/WallClock.hpp"

namespace Vantoril::Utils {

std::int64_t TimeUtils::CurrentTicks() {
    const Platform::WallTime now = Platform::WallClock::Now();
    // One reading supplies both instant and offset. One second after the epoch at UTC+1 gives
    // 10,000,000 + 36,000,000,000 ticks.
    return now.unixMicroseconds * 10 + std::int64_t{now.utcOffsetSeconds} * TicksPerSecond;
}

std::int64_t TimeUtils::CurrentUtcTicks() {
    return Platform::WallClock::Now().unixMicroseconds * 10;
}

double TimeUtils::CurrentSeconds() {
    return TicksToSeconds(CurrentTicks());
}

std::int64_t TimeUtils::CurrentDays() {
    return CurrentTicks() / TicksPerDay;
}

double TimeUtils::TicksToSeconds(std::int64_t ticks) {
    return static_cast<double>(ticks) / static_cast<double>(TicksPerSecond);
}

std::int64_t TimeUtils::SecondsToTicks(double seconds) {
    // The cast drops any fraction of a tick, rounding toward zero.
    return static_cast<std::int64_t>(seconds * static_cast<double>(TicksPerSecond));
}

double TimeUtils::DaysToSeconds(std::int64_t days) {
    return static_cast<double>(days) * 86400.0;
}

}  // namespace Vantoril::Utils
