#pragma once
// The local wall clock. Tests and replays put their own source in.
#include <cstdint>
#include <functional>

namespace Platform {

struct WallTime {
    std::int64_t unixMicroseconds = 0;  // since 1970-01-01 00:00 UTC
    std::int32_t utcOffsetSeconds = 0;  // local time minus UTC at that moment
};

class WallClock {
public:
    static WallTime Now();
    static void SetSource(std::function<WallTime()> source);
    static void ResetSource();
    // The local offset the system gives for a moment (daylight saving included).
    static std::int32_t LocalOffsetAt(std::int64_t unixSeconds);
};

}  // namespace Platform
