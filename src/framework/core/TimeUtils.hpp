#pragma once
// The local wall-clock time base of stored time values. Ticks are 100 ns
// since 1970-01-01 00:00 local time, so a day starts at local midnight.
#include <cstdint>

namespace Vantoril::Utils {

class TimeUtils {
public:
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerDay = 864'000'000'000;

    static std::int64_t CurrentTicks();
    static double CurrentSeconds();
    static std::int64_t CurrentDays();
    // The same in universal time, for values that must not move with the zone.
    static std::int64_t CurrentUtcTicks();

    static double TicksToSeconds(std::int64_t ticks);
    static std::int64_t SecondsToTicks(double seconds);
    static double DaysToSeconds(std::int64_t days);
};

}  // namespace Vantoril::Utils
