/*
 * Checks that a seeded random stream is repeatable and that its integer and float draws keep to
 * their ranges. Each test builds its own streams from fixed seeds, so a result is the same on
 * every run. The statistical checks draw thousands of values and look at the extremes.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "platform/math/RandomStream.hpp"

namespace {

using Platform::RandomStream;

std::vector<int> Draws(RandomStream& stream, int count) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(stream.Range(0, 1000));
    return out;
}

TEST(RandomStreamTest, ASeedRepeatsItsDrawsAndSeedingAgainStartsThemOver) {
    RandomStream a(42), b(42), other(43);
    const auto first = Draws(a, 64);
    EXPECT_EQ(first, Draws(b, 64));
    EXPECT_NE(first, Draws(other, 64));
    a.Seed(42);
    // Seeding also sets the stream's own draw counter back to zero.
    EXPECT_EQ(a.Draws(), 0u);
    EXPECT_EQ(Draws(a, 64), first);
}

struct RangeCase {
    int min, max;
};

class RandomStreamRangeTest : public ::testing::TestWithParam<RangeCase> {};

// Both bounds come up and nothing beyond them, whichever order they come in.
TEST_P(RandomStreamRangeTest, BothBoundsAreReachedAndNeverPassed) {
    const auto [min, max] = GetParam();
    const int low = std::min(min, max), high = std::max(min, max);
    RandomStream stream(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = stream.Range(min, max);
        ASSERT_GE(v, low);
        ASSERT_LE(v, high);
        seen.insert(v);
    }
    // Only narrow ranges can be expected to hit both ends in 2000 draws. The difference is taken
    // in long long because INT_MAX - INT_MIN overflows int.
    if (static_cast<long long>(high) - low < 8) {
        EXPECT_TRUE(seen.contains(low));
        EXPECT_TRUE(seen.contains(high));
    }
}

INSTANTIATE_TEST_SUITE_P(Bounds, RandomStreamRangeTest,
                         ::testing::Values(RangeCase{0, 4}, RangeCase{4, 0}, RangeCase{-3, -1},
                                           RangeCase{5, 5}, RangeCase{INT_MIN, INT_MAX},
                                           RangeCase{INT_MAX - 1, INT_MAX}));

TEST(RandomStreamTest, UnitDrawsStayBelowOne) {
    RandomStream stream(3);
    float lowest = 1, highest = 0;
    for (int i = 0; i < 10000; ++i) {
        const float u = stream.Unit();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
        lowest = std::min(lowest, u);
        highest = std::max(highest, u);
    }
    // With 10000 even draws, about 100 should fall below 0.01 and as many above 0.99, so both ends
    // are shown to be covered.
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
}

}  // namespace
