/*
 * Checks a double wrapper that prints large numbers in short form, such as 1250 as "1.3k".
 * ToString looks up a unit in the currently selected table, scales the value by the unit's
 * exponent, rounds it by a pattern and appends the unit's name; the tests cover the lookup, the
 * tables and the formatting apart as well as together. The selected table is shared state, so a
 * test that needs another one must call SetUnit before printing. The remaining tests cover locale
 * output, integer rounding, conversion, ordering, hashing and arithmetic, where NaN, infinities
 * and negative zero get most of the attention.
 */
#include "framework/types/ShortDouble.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using Vantoril::DataType::ShortDouble;

constexpr double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::nan("");

// The unit table is process-wide; every test starts and ends on Unit0.
class ShortDoubleTest : public ::testing::Test {
protected:
    void SetUp() override { ShortDouble::SetUnit(0); }
    void TearDown() override { ShortDouble::SetUnit(0); }
};

// The unit is the largest one not above the magnitude, and the mantissa keeps at most one decimal:
// 1234567 / 1e6 = 1.234567 becomes "1.2m".
TEST_F(ShortDoubleTest, ToStringPicksUnitOfCurrentTable) {
    struct Case {
        int table;
        double value;
        std::string expected;
    };
    // In table 1 the named units end at T, so 1.5e14 is "150T", and from 1e15 on the power of ten
    // itself is the unit. Table 2 ends at Ce; from 1e69 the number is written out in full with a
    // marker, so 1.25e72 is 1250 followed by 69 zeros.
    const std::vector<Case> cases{
        {0, 999, "999"},
        {0, 1000, "1k"},
        {0, 1250, "1.3k"},
        {0, 1234567, "1.2m"},
        // The mantissa rounds up to 1000 but the unit was chosen before rounding.
        {0, 999999, "1000k"},
        {0, -1234, "-1.2k"},
        {0, 0, "0"},
        {0, 0.25, "0.3"},
        {0, 0.01, "0"},
        {0, 0.05, "0.1"},
        {0, 0.009, "0"},
        {0, -0.05, "-0.1"},
        {0, 1e15, "1aa"},
        {0, 2.5e93, "2.5bb"},
        {0, 1e306, "1dz"},
        {0, 1.7e308, "170dz"},
        {1, 999, "999"},
        {1, 1e12, "1T"},
        {1, 1.5e14, "150T"},
        {1, 2e15, "2e15"},
        {1, 3.4e21, "3.4e21"},
        {1, -3.4e21, "-3.4e21"},
        {1, 1e308, "1e308"},
        {1, 0.001, "0"},
        {2, 1e15, "1q"},
        {2, 1e18, "1Q"},
        {2, 1e36, "1u"},
        {2, 1e39, "1Du"},
        {2, 1e66, "1Ce"},
        {2, 2.5e68, "250Ce"},
        {2, 1e69,
         "1000000000000000000000000000000000000000000000000000000000000000000000(VeryBIG)"},
        {2, 1.25e72, "1250" + std::string(69, '0') + "(VeryBIG)"},
        // Any table number other than 0 and 1 means Unit2.
        {7, 1e66, "1Ce"},
        {-1, 1e18, "1Q"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "table " << c.table << ", value " << c.value);
        // Must come before ToString, which reads the table at the time of the call. TearDown puts
        // table 0 back.
        ShortDouble::SetUnit(c.table);
        EXPECT_EQ(ShortDouble(c.value).ToString(), c.expected);
    }
}

// Neither the table nor a pattern affects these values, and the text does not tell the three
// apart.
TEST_F(ShortDoubleTest, NonFiniteValuesPrintTheSameInEveryTable) {
    for (const int table : {0, 1, 2}) {
        ShortDouble::SetUnit(table);
        for (const double value : {Inf, -Inf, NaN}) {
            SCOPED_TRACE(::testing::Message() << "table " << table << ", value " << value);
            EXPECT_EQ(ShortDouble(value).ToString(), "Infinity or NaN");
            EXPECT_EQ(ShortDouble(value).ToString("0.00"), "Infinity or NaN");
        }
    }
}

TEST_F(ShortDoubleTest, FindReturnsTableEntries) {
    struct Case {
        ShortDouble::UnitFinder find;
        double value;
        ShortDouble::Unit expected;
    };
    // Lookup goes by magnitude, so -5e33 finds the unit for 33. Magnitudes below 0.01 give the
    // Zero entry, and 0.01 itself already gets the plain unit. NaN also gets the plain unit, while
    // an infinity gives Zero in tables 0 and 1; the Infinity entry of table 2 stands for finite
    // values too large for its last unit.
    const std::vector<Case> cases{
        {&ShortDouble::Unit0::Find, 0, ShortDouble::Zero()},
        {&ShortDouble::Unit0::Find, 0.0099, ShortDouble::Zero()},
        {&ShortDouble::Unit0::Find, 0.01, {0, ""}},
        {&ShortDouble::Unit0::Find, NaN, {0, ""}},
        {&ShortDouble::Unit0::Find, Inf, ShortDouble::Zero()},
        {&ShortDouble::Unit0::Find, -5e33, {33, "ag"}},
        {&ShortDouble::Unit1::Find, 9.99e14, {12, "T"}},
        {&ShortDouble::Unit1::Find, 9.99e16, {16, "e16"}},
        {&ShortDouble::Unit1::Find, -Inf, ShortDouble::Zero()},
        {&ShortDouble::Unit2::Find, 9.99e68, {66, "Ce"}},
        {&ShortDouble::Unit2::Find, 1e69, ShortDouble::Infinity()},
        {&ShortDouble::Unit2::Find, -1e300, ShortDouble::Infinity()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "value " << c.value << ", expected " << c.expected.name);
        const ShortDouble::Unit& unit = c.find(c.value);
        // Exponent and name are compared apart, so a failure tells which of them is wrong.
        EXPECT_EQ(unit.exponent, c.expected.exponent);
        EXPECT_EQ(unit.name, c.expected.name);
    }
}

TEST_F(ShortDoubleTest, TablesFollowTheirNamingScheme) {
    const auto& unit0 = ShortDouble::Unit0::Units();
    for (std::size_t i = 0; i < unit0.size(); ++i)
        EXPECT_EQ(unit0[i].exponent, static_cast<int32_t>(3 * i)) << i;
    // Each letter block starts with its own letter doubled and runs to z, so blocks shrink by one:
    // aa to az fills 26 places (5 to 30), bb to bz 25 (31 to 55), cc to cz 24 (56 to 79). Entries
    // from ee on have exponents of 309 and more, beyond the range of a double.
    const std::vector<std::pair<std::size_t, std::string>> unit0Names{
        {0, ""},    {4, "t"},   {5, "aa"},  {30, "az"},  {31, "bb"},  {55, "bz"},
        {56, "cc"}, {79, "cz"}, {80, "dd"}, {102, "dz"}, {103, "ee"}, {119, "eu"}};
    for (const auto& [index, name] : unit0Names) EXPECT_EQ(unit0[index].name, name) << index;

    const auto& unit1 = ShortDouble::Unit1::Units();
    // From index 5 the table moves in single powers of ten instead of steps of three, so index 5
    // is "e15" and the exponent is the index plus 10.
    for (std::size_t i = 5; i < unit1.size(); ++i) {
        EXPECT_EQ(unit1[i].exponent, static_cast<int32_t>(i + 10)) << i;
        EXPECT_EQ(unit1[i].name, "e" + std::to_string(i + 10)) << i;
    }
    EXPECT_EQ(unit1[4], (ShortDouble::Unit{12, "T"}));

    const auto& unit2 = ShortDouble::Unit2::Units();
    // Names are checked against Signs() at the same index, so the two lists must stay in step.
    for (std::size_t i = 0; i < unit2.size(); ++i) {
        EXPECT_EQ(unit2[i].exponent, static_cast<int32_t>(3 * i)) << i;
        EXPECT_EQ(unit2[i].name, ShortDouble::Unit2::Signs()[i]) << i;
    }
}

TEST_F(ShortDoubleTest, PatternsRoundHalfAwayFromZeroOnFifteenDigits) {
    // Exponent 0 and an empty name switch off scaling and suffix, leaving the effect of the
    // pattern alone.
    const ShortDouble::Unit plain{0, ""};
    struct Case {
        double value;
        const char* pattern;
        std::string expected;
    };
    // A 0 in the pattern forces a digit and a # drops it when it is a trailing zero: 3 gives "3.0"
    // with "0.0#" but "3" with "0.##". A carry can lengthen the number, as 9.96 becomes "10". The
    // minus sign goes when the rounded result is zero, and an empty pattern acts like "0.#",
    // turning 2.25 into "2.3".
    const std::vector<Case> cases{
        {1.25, "0.#", "1.3"},
        {-1.25, "0.#", "-1.3"},
        // Both doubles lie just below the written value; 15 digits restore it.
        {1.15, "0.#", "1.2"},
        {1.005, "0.##", "1.01"},
        {2.675, "0.00", "2.68"},
        {0.5, "0", "1"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {9.96, "0.#", "10"},
        {0.0096, "0.##", "0.01"},
        {-0.01, "0.#", "0"},
        {-0.00001, "0.00", "0.00"},
        {3, "0.00", "3.00"},
        {3, "0.##", "3"},
        {3.1, "0.0#", "3.1"},
        {3, "0.0#", "3.0"},
        {3.14159, "0.0#", "3.14"},
        {7, "000", "007"},
        {0.5, "#.#", ".5"},
        {123.456, "0", "123"},
        {1e20, "0", "100000000000000000000"},
        {123456789.125, "0.##", "123456789.13"},
        {1234567, "#,0", "1,234,567"},
        {123, "#,0", "123"},
        {-1234.5, "#,0.0", "-1,234.5"},
        {999999.96, "#,0.#", "1,000,000"},
        {0, "#,0", "0"},
        {2, "", "2"},
        {2.25, "", "2.3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.value << " with \"" << c.pattern << "\"");
        EXPECT_EQ(ShortDouble::Format(c.value, plain, c.pattern), c.expected);
    }
}

// The pattern governs the mantissa alone; the unit is picked as without one. 3.456e21 in table 1
// is 3.456 with unit "e21", hence "3.46e21".
TEST_F(ShortDoubleTest, ToStringWithPatternKeepsTheUnit) {
    EXPECT_EQ(ShortDouble(1250).ToString("0.00"), "1.25k");
    EXPECT_EQ(ShortDouble(1000).ToString("0.00"), "1.00k");
    ShortDouble::SetUnit(1);
    EXPECT_EQ(ShortDouble(3.456e21).ToString("0.##"), "3.46e21");
}

TEST_F(ShortDoubleTest, UnsupportedPatternsThrow) {
    // A second decimal point, a character outside the pattern syntax and a pattern without a digit
    // place are all refused, rather than printed literally.
    for (const char* pattern : {"0.0.0", "0x", "0%", ".", ","}) {
        SCOPED_TRACE(pattern);
        EXPECT_THROW(ShortDouble(1).ToString(pattern), std::invalid_argument);
    }
}

// Comma as decimal point, dot between groups.
struct CommaDecimal : std::numpunct<char> {
    // Grouping is not overridden, so by the standard facet's default a stream in this locale would
    // not group digits at all. The groups expected below therefore come from the comma in the
    // pattern, and the locale supplies just the separator character.
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
};

TEST_F(ShortDoubleTest, LocaleVariantsUseTheLocalePunctuation) {
    // The locale takes ownership of the facet, so the plain new needs no matching delete.
    const std::locale comma(std::locale::classic(), new CommaDecimal);
    // With a locale and no pattern the value is written in full: no unit and no rounding to one
    // decimal.
    EXPECT_EQ(ShortDouble(1234.5).ToString(std::locale::classic()), "1234.5");
    EXPECT_EQ(ShortDouble(0.1).ToString(std::locale::classic()), "0.1");
    EXPECT_EQ(ShortDouble(1234.5).ToString(comma), "1234,5");
    // This overload does tell NaN and the infinities apart, unlike the short form.
    EXPECT_EQ(ShortDouble(NaN).ToString(comma), "NaN");
    EXPECT_EQ(ShortDouble(-Inf).ToString(comma), "-Infinity");
    EXPECT_EQ(ShortDouble(1250).ToString("0.#", comma), "1,3k");
    EXPECT_EQ(ShortDouble(1250).ToString("0.#", std::locale::classic()), "1.3k");
    // The comma and the point in the pattern are fixed syntax; they come out as the locale's dot
    // and comma.
    EXPECT_EQ(ShortDouble::Format(1234567.5, {0, ""}, "#,0.0", comma), "1.234.567,5");
}

// Round sends halves to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Pattern formatting
// differs: it rounds halves away from zero and prints 2.5 with "0" as "3".
TEST_F(ShortDoubleTest, RoundingToIntegers) {
    struct Case {
        double value;
        double floor;
        double ceiling;
        double round;
    };
    const std::vector<Case> cases{
        {2.5, 2, 3, 2},     {3.5, 3, 4, 4},
        {-2.5, -3, -2, -2}, {-3.5, -4, -3, -4},
        {0.5, 0, 1, 0},     {1.5, 1, 2, 2},
        {2.4, 2, 3, 2},     {2.6, 2, 3, 3},
        {-2.6, -3, -2, -3}, {1e300, 1e300, 1e300, 1e300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ShortDouble(c.value).Floor().Value(), c.floor);
        EXPECT_EQ(ShortDouble(c.value).Ceiling().Value(), c.ceiling);
        EXPECT_EQ(ShortDouble(c.value).Round().Value(), c.round);
    }
    // NaN is unequal to itself, so EXPECT_EQ could not check this.
    EXPECT_TRUE(std::isnan(ShortDouble(NaN).Round().Value()));
    EXPECT_EQ(ShortDouble(Inf).Round().Value(), Inf);
}

// A plain cast of a double outside the int32_t range is undefined in C++, so the conversion has to
// clamp first. 2147483647.5 and -2147483648.9 still truncate to the limits themselves, 1e10 is
// clamped, and NaN becomes 0.
TEST_F(ShortDoubleTest, AsIntTruncatesAndSaturates) {
    constexpr auto low = std::numeric_limits<int32_t>::min();
    constexpr auto high = std::numeric_limits<int32_t>::max();
    const std::vector<std::pair<double, int32_t>> cases{
        {3.9, 3},     {-3.9, -3},   {2147483647.5, high}, {-2147483648.9, low},
        {1e10, high}, {-1e10, low}, {Inf, high},          {-Inf, low},
        {NaN, 0},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(ShortDouble(value).AsInt(), expected) << value;
}

TEST_F(ShortDoubleTest, TrueUsesTheWidenedFloatThreshold) {
    // This is 0.3f widened to double, slightly above the double 0.3. The comparison is strict: the
    // threshold itself is false and the next double above it is true.
    const double threshold = 0.30000001192092896;
    const std::vector<std::pair<double, bool>> cases{
        {0.3, false}, {threshold, false}, {std::nextafter(threshold, 1.0), true},
        {0.31, true}, {-1, false},        {NaN, false},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(ShortDouble(value).True(), expected) << value;
    EXPECT_TRUE(ShortDouble(0.6).AsBool(0.5f));
    // 0.5 is exact in both float and double, so this checks the strict comparison without rounding
    // in play.
    EXPECT_FALSE(ShortDouble(0.5).AsBool(0.5f));
}

// Unlike the built-in comparisons, CompareTo places NaN below negative infinity and equal to
// itself, which gives sorting a consistent order. Positive and negative zero count as equal.
TEST_F(ShortDoubleTest, CompareToIsATotalOrderWithNaNLowest) {
    struct Case {
        double a;
        double b;
        int expected;
    };
    const std::vector<Case> cases{
        {1, 2, -1},      {2, 1, 1},      {1, 1, 0},    {0.0, -0.0, 0}, {NaN, NaN, 0},
        {NaN, -Inf, -1}, {-Inf, NaN, 1}, {NaN, 0, -1}, {Inf, NaN, 1},  {-Inf, Inf, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " vs " << c.b);
        EXPECT_EQ(ShortDouble(c.a).CompareTo(c.b), c.expected);
        // Swapping the operands must flip the sign, so each row covers both directions.
        EXPECT_EQ(ShortDouble(c.b).CompareTo(c.a), -c.expected);
        EXPECT_EQ(ShortDouble(c.a).Equals(c.b), c.expected == 0);
    }
}

// Equals treats 0.0 and -0.0 as equal, and any two NaNs too, though their bits differ. Hashing the
// raw bits would break the rule that equal keys hash alike, and unordered containers would lose
// entries.
TEST_F(ShortDoubleTest, EqualValuesHashAlike) {
    const std::vector<std::pair<double, double>> equal{
        {0.0, -0.0}, {std::nan("1"), std::nan("2")}, {NaN, -NaN}, {1.5, 1.5}};
    for (const auto& [a, b] : equal) {
        SCOPED_TRACE(::testing::Message() << a << " and " << b);
        EXPECT_EQ(ShortDouble(a).GetHashCode(), ShortDouble(b).GetHashCode());
        EXPECT_EQ(std::hash<ShortDouble>{}(a), std::hash<ShortDouble>{}(b));
    }
}

TEST_F(ShortDoubleTest, MaxMinClampKeepTheOrderOfTheirComparisons) {
    EXPECT_EQ(ShortDouble::Max(1, 2).Value(), 2);
    EXPECT_EQ(ShortDouble::Min(1, 2).Value(), 1);
    // NaN never compares greater, so which argument survives depends on position.
    EXPECT_EQ(ShortDouble::Max(NaN, 1).Value(), 1);
    // When the comparison fails, Max returns its second argument and Min its first. That is why
    // Max(1, NaN) is NaN but Min(1, NaN) is 1; swapping the operands inside either would change
    // these results.
    EXPECT_TRUE(std::isnan(ShortDouble::Max(1, NaN).Value()));
    EXPECT_TRUE(std::isnan(ShortDouble::Min(NaN, 1).Value()));
    EXPECT_EQ(ShortDouble::Min(1, NaN).Value(), 1);
    // Both bounds are inclusive: 0 and 3 come back unchanged, -1 is raised to 0 and 5 lowered to
    // 3.
    const std::vector<std::pair<double, double>> clamp{{-1, 0}, {0, 0}, {2, 2}, {3, 3}, {5, 3}};
    for (const auto& [value, expected] : clamp)
        EXPECT_EQ(ShortDouble::Clamp(value, 0, 3).Value(), expected) << value;
}

TEST_F(ShortDoubleTest, MixedArithmeticStaysShortDouble) {
    const ShortDouble a = 6;
    // Checked at compile time, since a result decaying to double would still pass the value checks
    // below but lose the short text form.
    static_assert(std::is_same_v<decltype(a + a), ShortDouble>);
    static_assert(std::is_same_v<decltype(a - 1.5), ShortDouble>);
    static_assert(std::is_same_v<decltype(2 * a), ShortDouble>);
    static_assert(std::is_same_v<decltype(a / 4.0f), ShortDouble>);
    static_assert(std::is_same_v<decltype(-a), ShortDouble>);
    EXPECT_EQ((a + a).Value(), 12);
    EXPECT_EQ((a - 1.5).Value(), 4.5);
    EXPECT_EQ((2 * a).Value(), 12);
    // The integer 4 is converted first, so this is no integer division: 6 / 4 is 1.5.
    EXPECT_EQ((a / 4).Value(), 1.5);
    EXPECT_EQ((1 - a).Value(), -5);
    EXPECT_EQ(ShortDouble(2).Pow(10).Value(), 1024);
    ShortDouble total = 1000;
    total *= 1.25;
    total += a;
    // 1000 * 1.25 + 6 = 1256, which is 1.256k and rounds to "1.3k" in table 0, selected by SetUp.
    EXPECT_EQ(total.ToString(), "1.3k");
    EXPECT_TRUE(a > 5);
    EXPECT_TRUE(a >= a);
    EXPECT_TRUE(1.0 < a);
    // The operators keep the usual floating-point rule that NaN fails such comparisons, although
    // CompareTo calls two NaNs equal.
    EXPECT_FALSE(ShortDouble(NaN) <= ShortDouble(NaN));
}

}  // namespace
