#pragma once
// Amounts that grow without bound over a session (coins, damage, upgrade
// costs): one double that does arithmetic like the number itself and prints in
// short form with a unit suffix, "1.3k", "4.5aa", "2e21".
//
// Which suffixes are used is a process-wide choice (SetUnit), made once from
// the player's settings: letter pairs (Unit0), scientific "eN" (Unit1) or the
// named short scale up to 10^66 (Unit2).
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <locale>
#include <string>
#include <string_view>
#include <type_traits>

namespace Vantoril::DataType {

class ShortDouble {
public:
    // A suffix and the power of ten it stands for.
    struct Unit {
        int32_t exponent = 0;
        std::string name;
        friend bool operator==(const Unit&, const Unit&) = default;
    };
    using UnitFinder = const Unit& (*)(double value);

    // "", k, m, b, t, then letter pairs aa..az, bb..bz, ... up to eu (10^357):
    // every step of three decimal exponents has a suffix.
    struct Unit0 {
        static const std::array<Unit, 120>& Units();
        static const Unit& Find(double value);
    };
    // "", K, M, B, T, then one "eN" entry per exponent from 15 to 313, so the
    // mantissa of a large number is a single digit ("3.4e21").
    struct Unit1 {
        static const std::array<Unit, 304>& Units();
        static const Unit& Find(double value);
    };
    // Abbreviated short-scale names, one per three exponents: q for 10^15,
    // Q for 10^18, ... Ce for 10^66; anything bigger falls to Infinity.
    struct Unit2 {
        static const std::array<std::string, 23>& Signs();
        static const std::array<Unit, 23>& Units();
        static const Unit& Find(double value);
    };
    // The unit of numbers beyond a table: exponent 0, so the whole number is
    // printed, tagged "(VeryBIG)".
    static const Unit& Infinity();
    // The unit of zero and magnitudes below 0.01.
    static const Unit& Zero();

    // 0 selects Unit0, 1 Unit1, anything else Unit2. Unit0 until changed.
    static void SetUnit(int table);
    static UnitFinder CurrentUnitFinder();

    // `value` divided by 10^unit.exponent, printed with a custom numeric
    // pattern, then the unit's name. Infinities and NaN print
    // "Infinity or NaN". Patterns know '0' (required digit), '#' (optional
    // digit), one '.', and ',' in the integer part for thousands grouping; an
    // empty pattern means "0.#". Rounding is half away from zero on the
    // value's 15-significant-digit decimal form, so 1.005 prints "1.01" with
    // "0.##" even though the double is slightly below 1.005.
    static std::string Format(double value, const Unit& unit, std::string_view pattern);
    static std::string Format(double value, const Unit& unit, std::string_view pattern,
                              const std::locale& locale);

    constexpr ShortDouble() = default;
    constexpr ShortDouble(double value) : value(value) {}
    constexpr operator double() const { return value; }
    constexpr double Value() const { return value; }

    // Current unit, pattern "0.#".
    std::string ToString() const;
    // Current unit, the given pattern.
    std::string ToString(std::string_view format) const;
    // The plain number without unit, shortest text that reads back to the
    // same double, with the locale's decimal point.
    std::string ToString(const std::locale& locale) const;
    // As ToString(format), with the locale's decimal point and group separator.
    std::string ToString(std::string_view format, const std::locale& locale) const;

    ShortDouble Floor() const;
    ShortDouble Ceiling() const;
    // To the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
    ShortDouble Round() const;
    ShortDouble Pow(double power) const;

    // Plain comparisons on the doubles: with NaN, a > b is false, so Max(NaN, x)
    // is x while Max(x, NaN) is NaN.
    static constexpr ShortDouble Max(ShortDouble a, ShortDouble b) {
        return a.value > b.value ? a : b;
    }
    static constexpr ShortDouble Min(ShortDouble a, ShortDouble b) {
        return a.value > b.value ? b : a;
    }
    static constexpr ShortDouble Clamp(ShortDouble value, ShortDouble min, ShortDouble max) {
        if (value.value < min.value) return min;
        if (value.value > max.value) return max;
        return value;
    }

    constexpr float AsFloat() const { return static_cast<float>(value); }
    // Truncates toward zero; out-of-range values saturate and NaN gives 0, where
    // a bare cast would be undefined.
    int32_t AsInt() const;
    // Threshold test against a float threshold, widened exactly: AsBool(0.3f)
    // compares with 0.30000001192092896, not with 0.3.
    constexpr bool AsBool(float epsilon) const { return value > static_cast<double>(epsilon); }
    constexpr bool True() const { return AsBool(0.3f); }

    // A total order for sorting and containers: NaN equals NaN and sits below
    // every number; 0 and -0 are equal. Returns -1, 0 or 1.
    int CompareTo(ShortDouble other) const;
    bool Equals(ShortDouble other) const;
    // Consistent with Equals: every NaN hashes alike, as do 0 and -0.
    std::size_t GetHashCode() const;

    constexpr ShortDouble operator-() const { return ShortDouble(-value); }
    constexpr ShortDouble& operator+=(ShortDouble other) {
        value += other.value;
        return *this;
    }
    constexpr ShortDouble& operator-=(ShortDouble other) {
        value -= other.value;
        return *this;
    }
    constexpr ShortDouble& operator*=(ShortDouble other) {
        value *= other.value;
        return *this;
    }
    constexpr ShortDouble& operator/=(ShortDouble other) {
        value /= other.value;
        return *this;
    }

private:
    double value = 0;
};

// Arithmetic between two ShortDoubles or a ShortDouble and any plain number
// keeps the ShortDouble type. Plain overloads taking two ShortDoubles would be
// ambiguous against the built-in double operators for mixed operands, since
// the conversion goes both ways; an exact template match wins instead.
// Comparisons need nothing: they go through the conversion to double.
template <typename T>
concept ShortDoubleOperand = std::same_as<T, ShortDouble> || std::is_arithmetic_v<T>;

template <typename L, typename R>
concept ShortDoubleOperands = ShortDoubleOperand<L> && ShortDoubleOperand<R> &&
    (std::same_as<L, ShortDouble> || std::same_as<R, ShortDouble>);

template <typename L, typename R>
requires ShortDoubleOperands<L, R>
constexpr ShortDouble operator+(L a, R b) {
    return ShortDouble(static_cast<double>(a) + static_cast<double>(b));
}
template <typename L, typename R>
requires ShortDoubleOperands<L, R>
constexpr ShortDouble operator-(L a, R b) {
    return ShortDouble(static_cast<double>(a) - static_cast<double>(b));
}
template <typename L, typename R>
requires ShortDoubleOperands<L, R>
constexpr ShortDouble operator*(L a, R b) {
    return ShortDouble(static_cast<double>(a) * static_cast<double>(b));
}
template <typename L, typename R>
requires ShortDoubleOperands<L, R>
constexpr ShortDouble operator/(L a, R b) {
    return ShortDouble(static_cast<double>(a) / static_cast<double>(b));
}

}  // namespace Vantoril::DataType

template <>
struct std::hash<Vantoril::DataType::ShortDouble> {
    std::size_t operator()(const Vantoril::DataType::ShortDouble& v) const {
        return v.GetHashCode();
    }
};
