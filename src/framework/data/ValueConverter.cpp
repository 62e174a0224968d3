/*
 * Turns a stored value into the type a caller asks for, by testing which alternative the variant
 * holds and converting from that one. Text goes through Parse, floats read as integers go through
 * RoundToInteger, and a pair with no conversion ends in Fail, which throws. The integer reads
 * share ToInteger, which works in 64 bits and then applies the limits of the requested type.
 * Nothing is kept between calls and the input is never changed.
 */
#include "framework/data/ValueConverter.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <system_error>

#include "framework/data/ConversionError.hpp"

namespace Vantoril::DataStorage {

namespace {

// Never returns, which is why the converters can end in a call to it without a return statement.
// Text input is quoted in the message, while other kinds are named by KindName.
[[noreturn]] void Fail(const Value& input, std::string_view target) {
    if (const auto* text = std::get_if<std::string>(&input)) {
        // Enough of the text to recognise it, not a whole damaged blob.
        constexpr std::size_t kShown = 40;
        const std::string shown = text->size() > kShown ? text->substr(0, kShown) + "..." : *text;
        throw ConversionError(fmt::format("Cannot convert string \"{}\" to {}", shown, target));
    }
    throw ConversionError(fmt::format("Cannot convert {} to {}", KindName(input), target));
}

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t\n\r\f\v";
    const std::size_t first = text.find_first_not_of(kSpace);
    // Text of nothing but whitespace has no first character to cut from, so it becomes empty,
    // which Parse then refuses.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// from_chars takes no leading '+', which people (and other tools) do write.
std::string_view NumberText(std::string_view text) {
    text = Trimmed(text);
    // "+5" becomes "5". "+-5" keeps its plus so that from_chars refuses it; stripped, it would
    // read as -5. A lone "+" is also left in place and refused.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    return text;
}

// Succeeds only when the whole trimmed text is one number that fits N. For an integer N, "12abc"
// and "2.5" both stop before the end and fail, and a number too large for N comes back as an error
// from from_chars.
template <class N>
bool Parse(std::string_view text, N& out) {
    text = NumberText(text);
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && ptr == end && !text.empty();
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds ASCII letters only, so the result does not depend on the locale; any other byte
        // has to match exactly.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Rounds to nearest, ties to even, and refuses what the integer cannot hold.
std::int64_t RoundToInteger(double value, const Value& input, std::int64_t min, std::int64_t max,
                            std::string_view target) {
    // NaN and the infinities have no integer to round to, so they are refused before any
    // arithmetic.
    if (!std::isfinite(value)) Fail(input, target);
    const double rounded = std::nearbyint(value);
    // 2^63 itself is out of range; every double below it converts safely.
    if (!(rounded >= -0x1p63 && rounded < 0x1p63)) Fail(input, target);
    const auto result = static_cast<std::int64_t>(rounded);
    // The limits apply to the rounded number: for a uint8, 255.4 gives 255 and passes, while 255.5
    // goes to the even 256 and fails.
    if (result < min || result > max) Fail(input, target);
    return result;
}

}  // namespace

// The limits are inclusive and come from the type To was asked for, as does the target name, which
// is used only in the error.
std::int64_t ValueConverter::ToInteger(const Value& input, std::int64_t min, std::int64_t max,
                                       std::string_view target) {
    std::int64_t result = 0;
    if (const auto* i = std::get_if<std::int32_t>(&input)) {
        result = *i;
    } else if (const auto* l = std::get_if<std::int64_t>(&input)) {
        result = *l;
    } else if (const auto* f = std::get_if<float>(&input)) {
        // Returns directly because RoundToInteger has already applied the limits. A stored float
        // 2.5 reads as 2 here, whereas the text "2.5" fails below.
        return RoundToInteger(*f, input, min, max, target);
    } else if (const auto* b = std::get_if<bool>(&input)) {
        result = *b ? 1 : 0;
    } else if (const auto* s = std::get_if<std::string>(&input)) {
        // Parsed at the full 64 bits first, so text such as "300" read as an int8 passes here and
        // is refused by the limit check at the end.
        if (!Parse(*s, result)) Fail(input, target);
    } else {
        Fail(input, target);
    }
    if (result < min || result > max) Fail(input, target);
    return result;
}

float ValueConverter::ToFloat(const Value& input) {
    if (const auto* f = std::get_if<float>(&input)) return *f;
    if (const auto* s = std::get_if<std::string>(&input)) {
        // Parsed as a float directly: going through a double could round twice.
        float result = 0;
        if (!Parse(*s, result)) Fail(input, "float");
        return result;
    }
    // Straight to float: through a double an int64 could round twice.
    if (const auto* i = std::get_if<std::int32_t>(&input)) return static_cast<float>(*i);
    // Large integers lose precision without an error: 16777217 becomes 16777216, since a float
    // holds 24 significant bits.
    if (const auto* l = std::get_if<std::int64_t>(&input)) return static_cast<float>(*l);
    if (const auto* b = std::get_if<bool>(&input)) return *b ? 1.0f : 0.0f;
    Fail(input, "float");
}

double ValueConverter::ToDouble(const Value& input) {
    if (const auto* i = std::get_if<std::int32_t>(&input)) return *i;
    // Exact up to 2^53 in magnitude; beyond that the nearest double is taken. The int32 and float
    // cases are always exact.
    if (const auto* l = std::get_if<std::int64_t>(&input)) return static_cast<double>(*l);
    if (const auto* f = std::get_if<float>(&input)) return *f;
    if (const auto* b = std::get_if<bool>(&input)) return *b ? 1.0 : 0.0;
    if (const auto* s = std::get_if<std::string>(&input)) {
        double result = 0;
        if (!Parse(*s, result)) Fail(input, "double");
        return result;
    }
    Fail(input, "double");
}

bool ValueConverter::ToBool(const Value& input) {
    if (const auto* b = std::get_if<bool>(&input)) return *b;
    if (const auto* i = std::get_if<std::int32_t>(&input)) return *i != 0;
    if (const auto* l = std::get_if<std::int64_t>(&input)) return *l != 0;
    // NaN is not zero, so it reads as true.
    if (const auto* f = std::get_if<float>(&input)) return !(*f == 0.0f);
    // Only the two words count, in any letter case and with whitespace around them. Numeric text
    // such as "1" falls through to the failure, although the integer 1 reads as true.
    if (const auto* s = std::get_if<std::string>(&input)) {
        const std::string_view text = Trimmed(*s);
        if (EqualsIgnoringCase(text, "true")) return true;
        if (EqualsIgnoringCase(text, "false")) return false;
    }
    Fail(input, "bool");
}

std::string ValueConverter::ToText(const Value& input) {
    if (const auto* s = std::get_if<std::string>(&input)) return *s;
    if (std::holds_alternative<std::monostate>(input)) return {};
    if (const auto* i = std::get_if<std::int32_t>(&input)) return std::to_string(*i);
    if (const auto* l = std::get_if<std::int64_t>(&input)) return std::to_string(*l);
    // The shortest text that reads back to the same float.
    if (const auto* f = std::get_if<float>(&input)) return fmt::format("{}", *f);
    // ToBool ignores letter case, so this text reads back as the same bool.
    if (const auto* b = std::get_if<bool>(&input)) return *b ? "True" : "False";
    // Nodes and quest records have no text form and end up here.
    Fail(input, "string");
}

PersistentDataPtr ValueConverter::ToNode(const Value& input) {
    // Hands out the shared pointer, not a copy of the node, so changes made through it show in the
    // tree it came from.
    if (const auto* node = std::get_if<PersistentDataPtr>(&input)) return *node;
    if (std::holds_alternative<std::monostate>(input)) return nullptr;
    Fail(input, "node");
}

QuestSystem::QuestData ValueConverter::ToQuest(const Value& input) {
    if (const auto* quest = std::get_if<QuestSystem::QuestData>(&input)) return *quest;
    // A null gives a value-initialised record, so a caller cannot tell it from a stored record
    // with the same contents.
    if (std::holds_alternative<std::monostate>(input)) return {};
    Fail(input, "quest record");
}

}  // namespace Vantoril::DataStorage
