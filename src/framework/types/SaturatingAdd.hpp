#pragma once
// Counters and totals read from the save can hold any value; adding to one
// at its limit stays at the limit instead of wrapping (or being undefined).
#include <cstdint>
#include <limits>

namespace Vantoril::DataType {

constexpr std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    std::int32_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<std::int32_t>::max()
                 : std::numeric_limits<std::int32_t>::min();
}

}  // namespace Vantoril::DataType
