#include "platform/math/RandomStream.hpp"

#include <limits>
#include <utility>

namespace Platform {

RandomStream::RandomStream(std::uint64_t seed) : seed(seed), generator(seed) {}

void RandomStream::Seed(std::uint64_t value) {
    seed = value;
    generator.seed(value);
    draws = 0;
}

std::uint64_t RandomStream::NextBits() {
    ++draws;
    return generator();
}

int RandomStream::Range(int min, int max) {
    if (min > max) std::swap(min, max);
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) -
                                                          static_cast<std::int64_t>(min)) +
                               1;
    // Draws from the incomplete last block of `span` values would favour the
    // low results; they are drawn again.
    constexpr std::uint64_t kAll = std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t limit = kAll - kAll % span;
    std::uint64_t bits = NextBits();
    while (bits >= limit) bits = NextBits();
    return static_cast<int>(static_cast<std::int64_t>(min) +
                            static_cast<std::int64_t>(bits % span));
}

float RandomStream::Unit() {
    // 24 bits fill a float's mantissa exactly, so the result stays below 1.
    return static_cast<float>(NextBits() >> 40) * 0x1.0p-24f;
}

float RandomStream::Range(float min, float max) {
    return min + (max - min) * Unit();
}

}  // namespace Platform
