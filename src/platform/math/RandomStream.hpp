#pragma once
// A seeded stream of random draws. The draws are made from the generator's
// raw bits here, not by the standard distributions, whose results differ
// between standard libraries: a seed repeats a run on every build.
#include <cstdint>
#include <random>

namespace Platform {

class RandomStream {
public:
    static constexpr std::uint64_t kDefaultSeed = 1;

    explicit RandomStream(std::uint64_t seed = kDefaultSeed);

    // Starts the stream again from `seed`.
    void Seed(std::uint64_t seed);
    std::uint64_t Seed() const { return seed; }

    std::uint64_t NextBits();
    // From min to max, both included; the bounds may come in either order.
    int Range(int min, int max);
    // In [0, 1).
    float Unit();
    // Between min and max.
    float Range(float min, float max);

    // Draws taken since the last seeding.
    std::uint64_t Draws() const { return draws; }

private:
    std::uint64_t seed;
    std::mt19937_64 generator;
    std::uint64_t draws = 0;
};

}  // namespace Platform
