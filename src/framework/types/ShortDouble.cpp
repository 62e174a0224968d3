/*
 * Prints doubles as short text such as "1.2k" and gives them rounding, a clamped integer
 * conversion and a total order. Formatting picks a Unit from the value's decimal exponent through
 * the current finder, divides by that unit's power of ten, lets FormatPattern write the quotient
 * and appends the unit's name. The finder is one process-wide setting that SetUnit switches; the
 * unit tables are built on first use and stay constant afterwards. ToString with just a locale
 * bypasses both units and patterns.
 */
#include "framework/types/ShortDouble.hpp"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

namespace Vantoril::DataType {

namespace {

using Unit = ShortDouble::Unit;

// A function-local static, so the default finder is in place even if another static initialiser
// formats a number first.
std::atomic<ShortDouble::UnitFinder>& FinderSetting() {
    static std::atomic<ShortDouble::UnitFinder> finder{&ShortDouble::Unit0::Find};
    return finder;
}

// floor(log10|value|). Zero and infinities get a hugely negative exponent so
// they land on the Zero unit (infinities print "Infinity or NaN" regardless);
// NaN lands on the plain unit.
int64_t DecimalExponent(double value) {
    if (std::isnan(value)) return 0;
    const double magnitude = std::fabs(value);
    if (magnitude == 0 || std::isinf(magnitude)) return std::numeric_limits<int64_t>::min();
    // 1234 gives 3 and 0.05 gives -2, because floor goes down rather than toward zero.
    return static_cast<int64_t>(std::floor(std::log10(magnitude)));
}

// For tables with one entry per three exponents starting at 10^0.
template <std::size_t N>
const Unit& FindInSteps(int64_t exponent, const std::array<Unit, N>& units) {
    // Integer division truncates toward zero, so exponents -1 and -2 align to 0 and take units[0],
    // while -3 and below give Zero. An exponent of 7 aligns to 6 and gives index 2.
    const int64_t aligned = exponent / 3 * 3;
    if (aligned < 0) return ShortDouble::Zero();
    const auto index = static_cast<std::size_t>(aligned / 3);
    return index < N ? units[index] : ShortDouble::Infinity();
}

template <std::size_t N>
void FillFirstFive(std::array<Unit, N>& units, const char* const (&names)[5]) {
    for (int i = 0; i < 5; ++i) units[i] = Unit{3 * i, names[i]};
}

// What a pattern asks for: "#,##0.0#" means at least one integer digit, one to two fraction
// digits, and grouping.
struct Pattern {
    int minIntegerDigits = 0;
    int minFractionDigits = 0;
    int maxFractionDigits = 0;
    bool grouping = false;
};

Pattern ParsePattern(std::string_view text) {
    if (text.empty()) text = "0.#";
    Pattern pattern;
    bool inFraction = false;
    int integerPlaceholders = 0;
    int firstIntegerZero = -1;
    for (const char c : text) {
        if (c == '.') {
            if (inFraction)
                throw std::invalid_argument(fmt::format("number pattern \"{}\" has two '.'", text));
            inFraction = true;
        } else if (c == ',' && !inFraction) {
            // One comma in the integer part turns on grouping by threes, wherever it stands. After
            // the point a comma is rejected below.
            pattern.grouping = true;
        } else if (c == '0' || c == '#') {
            if (inFraction) {
                ++pattern.maxFractionDigits;
                // The last '0' sets the minimum, so a '#' to its left is required too: "0.#0"
                // gives two fraction digits.
                if (c == '0') pattern.minFractionDigits = pattern.maxFractionDigits;
            } else {
                if (c == '0' && firstIntegerZero < 0) firstIntegerZero = integerPlaceholders;
                ++integerPlaceholders;
            }
        } else {
            throw std::invalid_argument(
                fmt::format("number pattern \"{}\" has unsupported character '{}'", text, c));
        }
    }
    if (integerPlaceholders == 0 && pattern.maxFractionDigits == 0)
        throw std::invalid_argument(fmt::format("number pattern \"{}\" has no digit", text));
    // As in the usual custom patterns, '#' left of the first '0' is optional
    // and every placeholder after it is required ("#0#" pads to two digits).
    if (firstIntegerZero >= 0) pattern.minIntegerDigits = integerPlaceholders - firstIntegerZero;
    return pattern;
}

// A non-negative number as 0.d1d2d3... x 10^point, no trailing zeros in
// `digits`; zero has no digits.
struct Decimal {
    // 1234.5 is "12345" with point 4, and 0.05 is "5" with point -1.
    std::string digits;
    int point = 0;
};

// Only 15 significant digits are trusted, which is what keeps 1.15 printing as
// "1.2" although the nearest double is 1.149999...; the pattern rounds from
// this decimal form, not from the binary value.
Decimal ToDecimal(double magnitude) {
    Decimal decimal;
    if (magnitude == 0) return decimal;
    char text[32];
    std::snprintf(text, sizeof text, "%.14e", magnitude);
    // text is "d.dddddddddddddde[+-]x..."
    decimal.digits.push_back(text[0]);
    decimal.digits.append(text + 2, 14);
    // The exponent starts at index 17, after one digit, the point, 14 digits and the 'e'. Adding 1
    // moves the point in front of the first digit: 1234.5 has exponent 3 and so point 4.
    decimal.point = std::atoi(text + 17) + 1;
    while (!decimal.digits.empty() && decimal.digits.back() == '0') decimal.digits.pop_back();
    return decimal;
}

// Keeps `keep` digits counted from the first, rounding half away from zero.
void RoundDigits(Decimal& decimal, int keep) {
    auto& digits = decimal.digits;
    // The value is below a tenth of the last kept place, so nothing remains: 0.001 at one fraction
    // digit has point -2 and keep -1.
    if (keep < 0) {
        digits.clear();
        return;
    }
    if (static_cast<std::size_t>(keep) >= digits.size()) return;
    const bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (up) {
        while (!digits.empty() && digits.back() == '9') digits.pop_back();
        // No digit is left to take the carry, so a new leading 1 is made. 9.96 at one fraction
        // digit goes from "996" with point 1 to "1" with point 2, which is 10; 0.05 has keep 0 and
        // becomes "1" with point 0, which is 0.1.
        if (digits.empty()) {
            digits = "1";
            ++decimal.point;
        } else {
            ++digits.back();
        }
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
}

std::string FormatPattern(double value, std::string_view patternText, char decimalPoint,
                          char groupSeparator) {
    const Pattern pattern = ParsePattern(patternText);
    Decimal decimal = ToDecimal(std::fabs(value));
    // Keeps the digits before the point plus the allowed fraction digits. Rounding can raise
    // decimal.point, so the integer and fraction parts are cut out after it.
    RoundDigits(decimal, decimal.point + pattern.maxFractionDigits);
    const std::string& digits = decimal.digits;
    // Places outside the stored digits read as '0'. That supplies the trailing zeros of 1200
    // ("12", point 4) and the zero after the point in 0.05, which is index -1.
    const auto digitAt = [&](int index) {
        return index >= 0 && static_cast<std::size_t>(index) < digits.size() ? digits[index] : '0';
    };

    std::string integer;
    for (int i = 0; i < decimal.point; ++i) integer.push_back(digitAt(i));
    // A value below 1 has no integer digits of its own, so a pattern without an integer '0' prints
    // 0.5 as ".5".
    if (static_cast<int>(integer.size()) < pattern.minIntegerDigits)
        integer.insert(0, pattern.minIntegerDigits - integer.size(), '0');

    std::string fraction;
    for (int i = 0; i < pattern.maxFractionDigits; ++i)
        fraction.push_back(digitAt(decimal.point + i));
    while (static_cast<int>(fraction.size()) > pattern.minFractionDigits && fraction.back() == '0')
        fraction.pop_back();

    std::string text;
    // A value that rounds away entirely prints as a plain zero, never "-0".
    if (value < 0 && !digits.empty()) text.push_back('-');
    if (pattern.grouping) {
        for (std::size_t i = 0; i < integer.size(); ++i) {
            // A separator goes where a multiple of three digits remains: in "1234567" before
            // indices 1 and 4. The locale's own group sizes are not consulted.
            if (i > 0 && (integer.size() - i) % 3 == 0) text.push_back(groupSeparator);
            text.push_back(integer[i]);
        }
    } else {
        text += integer;
    }
    if (!fraction.empty()) {
        text.push_back(decimalPoint);
        text += fraction;
    }
    return text;
}

}  // namespace

const std::array<Unit, 120>& ShortDouble::Unit0::Units() {
    static const std::array<Unit, 120> units = [] {
        std::array<Unit, 120> table;
        FillFirstFive(table, {"", "k", "m", "b", "t"});
        std::size_t index = 5;
        // The second letter starts at the first one, so "az" is followed by "bb": 10^15 is "aa"
        // and 10^93 is "bb". The largest double has exponent 308 and falls on index 102, so finite
        // values stay inside the table.
        for (char first = 'a'; first <= 'z' && index < table.size(); ++first)
            for (char second = first; second <= 'z' && index < table.size(); ++second, ++index)
                table[index] = Unit{static_cast<int32_t>(3 * index), std::string{first, second}};
        return table;
    }();
    return units;
}

const Unit& ShortDouble::Unit0::Find(double value) {
    return FindInSteps(DecimalExponent(value), Units());
}

const std::array<Unit, 304>& ShortDouble::Unit1::Units() {
    static const std::array<Unit, 304> units = [] {
        std::array<Unit, 304> table;
        FillFirstFive(table, {"", "K", "M", "B", "T"});
        for (std::size_t index = 5; index < table.size(); ++index) {
            const auto exponent = static_cast<int32_t>(index + 10);
            table[index] = Unit{exponent, "e" + std::to_string(exponent)};
        }
        return table;
    }();
    return units;
}

const Unit& ShortDouble::Unit1::Find(double value) {
    const int64_t exponent = DecimalExponent(value);
    const auto& units = Units();
    // Below 10^15 the table steps by three exponents, so 10^13 still takes "T" at index 4.
    if (exponent < 15) return FindInSteps(exponent, units);
    // From 10^15 on every exponent has its own entry, at index exponent - 10.
    if (exponent < static_cast<int64_t>(units.size()) + 5)
        return units[static_cast<std::size_t>(exponent - 10)];
    return Infinity();
}

const std::array<std::string, 23>& ShortDouble::Unit2::Signs() {
    static const std::array<std::string, 23> signs{"",   "k",  "m",  "b",  "t",  "q",  "Q",  "s",
                                                   "S",  "o",  "n",  "d",  "u",  "Du", "Tr", "Qu",
                                                   "Qi", "Sx", "Sp", "Oc", "No", "Vi", "Ce"};
    return signs;
}

const std::array<Unit, 23>& ShortDouble::Unit2::Units() {
    static const std::array<Unit, 23> units = [] {
        std::array<Unit, 23> table;
        const auto& signs = Signs();
        for (std::size_t index = 0; index < table.size(); ++index)
            table[index] = Unit{static_cast<int32_t>(3 * index), signs[index]};
        return table;
    }();
    return units;
}

// The last entry is 10^66 and covers exponents up to 68; larger values take the Infinity unit.
const Unit& ShortDouble::Unit2::Find(double value) {
    return FindInSteps(DecimalExponent(value), Units());
}

// With exponent 0 the value is not scaled down, so its integer digits are written out in front of
// this name.
const Unit& ShortDouble::Infinity() {
    static const Unit unit{0, "(VeryBIG)"};
    return unit;
}

// Matches the first entry of each table in exponent and name, so tiny values are formatted like
// plain ones.
const Unit& ShortDouble::Zero() {
    static const Unit unit{0, ""};
    return unit;
}

// A number other than 0 or 1 selects Unit2. The choice applies to later unit-based ToString calls
// on every thread.
void ShortDouble::SetUnit(int table) {
    UnitFinder finder = &Unit2::Find;
    if (table == 0) finder = &Unit0::Find;
    if (table == 1) finder = &Unit1::Find;
    // Relaxed order is enough: the pointer is the one thing handed over, and the tables are local
    // statics whose first construction the language already synchronises.
    FinderSetting().store(finder, std::memory_order_relaxed);
}

ShortDouble::UnitFinder ShortDouble::CurrentUnitFinder() {
    return FinderSetting().load(std::memory_order_relaxed);
}

std::string ShortDouble::Format(double value, const Unit& unit, std::string_view pattern) {
    // The classic locale fixes '.' and ',' so the text does not follow the global locale.
    return Format(value, unit, pattern, std::locale::classic());
}

std::string ShortDouble::Format(double value, const Unit& unit, std::string_view pattern,
                                const std::locale& locale) {
    // Has to come before the pattern step, because ToDecimal picks digits out of the printed text
    // by position and "inf" or "nan" has none.
    if (!std::isfinite(value)) return "Infinity or NaN";
    const auto& punctuation = std::use_facet<std::numpunct<char>>(locale);
    // 1234 with a unit of exponent 3 gives 1.234, which the pattern "0.#" rounds to "1.2".
    const double quotient = value / std::pow(10.0, unit.exponent);
    return FormatPattern(quotient, pattern, punctuation.decimal_point(),
                         punctuation.thousands_sep()) +
           unit.name;
}

std::string ShortDouble::ToString() const {
    return ToString("0.#");
}

std::string ShortDouble::ToString(std::string_view format) const {
    return Format(value, CurrentUnitFinder()(value), format);
}

std::string ShortDouble::ToString(const std::locale& locale) const {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // fmt writes '.' whatever the locale, so the point is swapped afterwards; no group separators
    // are added.
    std::string text = fmt::format("{}", value);
    const char decimalPoint = std::use_facet<std::numpunct<char>>(locale).decimal_point();
    for (char& c : text)
        if (c == '.') c = decimalPoint;
    return text;
}

std::string ShortDouble::ToString(std::string_view format, const std::locale& locale) const {
    return Format(value, CurrentUnitFinder()(value), format, locale);
}

ShortDouble ShortDouble::Floor() const {
    return std::floor(value);
}

ShortDouble ShortDouble::Ceiling() const {
    return std::ceil(value);
}

ShortDouble ShortDouble::Round() const {
    // Not std::nearbyint: that follows the thread's rounding mode.
    double rounded = std::floor(value);
    const double rest = value - rounded;
    // A tie goes to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 has the odd floor -3
    // and so gives -2. For an infinity rest is NaN, both tests fail and the value stays.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(rounded, 2.0) != 0)) rounded += 1;
    // Keeps the sign of a result that rounds to zero: -0.3 has floor -1, goes up to 0 and returns
    // as -0.
    return std::copysign(rounded, value);
}

ShortDouble ShortDouble::Pow(double power) const {
    return std::pow(value, power);
}

// Truncates toward zero, so -2.9 gives -2. NaN and out-of-range values are handled before the
// cast, which would be undefined for them.
int32_t ShortDouble::AsInt() const {
    if (std::isnan(value)) return 0;
    constexpr auto low = std::numeric_limits<int32_t>::min();
    constexpr auto high = std::numeric_limits<int32_t>::max();
    if (value <= low) return low;
    if (value >= high) return high;
    return static_cast<int32_t>(value);
}

// A total order, unlike the built-in comparisons: NaN equals NaN and sorts below every other
// value, negative infinity included. 0 and -0 are equal.
int ShortDouble::CompareTo(ShortDouble other) const {
    if (value < other.value) return -1;
    if (value > other.value) return 1;
    if (value == other.value) return 0;
    // At least one side is NaN.
    const bool selfNaN = std::isnan(value);
    const bool otherNaN = std::isnan(other.value);
    if (selfNaN == otherNaN) return 0;
    return selfNaN ? -1 : 1;
}

bool ShortDouble::Equals(ShortDouble other) const {
    return CompareTo(other) == 0;
}

// Has to agree with Equals, since equal values need equal hashes; NaNs with different bits are
// therefore reduced to one before hashing.
std::size_t ShortDouble::GetHashCode() const {
    if (std::isnan(value)) return std::hash<double>{}(std::numeric_limits<double>::quiet_NaN());
    // 0 and -0 have different bits but are equal.
    if (value == 0) return std::hash<double>{}(0.0);
    return std::hash<double>{}(value);
}

}  // namespace Vantoril::DataType
