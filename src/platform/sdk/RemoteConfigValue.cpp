/*
 * Converts the stored variant to the type a caller asks for. The numeric getters try the kinds
 * they accept in turn and end in Fail, which throws with the key and the value as text.
 * StringValue accepts every kind, so Fail can rely on it for the message.
 */
#include "platform/sdk/RemoteConfigValue.hpp"

#include <charconv>
#include <cmath>
#include <sstream>

namespace Platform {

namespace {

template <class T>
bool ParseWhole(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, out);
    // The whole text must be consumed: "42" passes, while "42 ", " 42" and "+42" do not. A number
    // too large for T sets the error code and fails too.
    return error == std::errc() && stop == end && !text.empty();
}

}  // namespace

void RemoteConfigValue::Fail(const char* wanted) const {
    const bool text = std::holds_alternative<std::string>(data);
    // Only text is quoted, so the message tells the text "true" from the truth value true.
    const std::string shown = text ? "\"" + StringValue() + "\"" : StringValue();
    throw RemoteConfigError("Remote setting \"" + key + "\" is " + shown + ", not " + wanted);
}

std::int64_t RemoteConfigValue::LongValue() const {
    if (std::holds_alternative<std::monostate>(data)) return 0;
    if (const auto* value = std::get_if<std::int64_t>(&data)) return *value;
    if (const auto* text = std::get_if<std::string>(&data)) {
        std::int64_t parsed = 0;
        if (ParseWhole(*text, parsed)) return parsed;
    }
    // Reached by truth values and doubles as well: 3.0 is refused, and so is the text "3.0", where
    // parsing stops at the point.
    Fail("an integer");
}

double RemoteConfigValue::DoubleValue() const {
    if (std::holds_alternative<std::monostate>(data)) return 0;
    if (const auto* value = std::get_if<std::int64_t>(&data)) return static_cast<double>(*value);
    if (const auto* value = std::get_if<double>(&data)) return *value;
    if (const auto* text = std::get_if<std::string>(&data)) {
        // from_chars takes "nan" and "inf" as numbers; no setting means them.
        double parsed = 0;
        if (ParseWhole(*text, parsed) && std::isfinite(parsed)) return parsed;
    }
    Fail("a finite number");
}

std::string RemoteConfigValue::StringValue() const {
    return std::visit(
        [](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return "";
            } else if constexpr (std::is_same_v<T, bool>) {
                return value ? "true" : "false";
            } else if constexpr (std::is_same_v<T, std::string>) {
                return value;
            } else {
                // A stream writes doubles with six significant digits by default, so 0.1234567
                // reads as "0.123457".
                std::ostringstream out;
                out << value;
                return out.str();
            }
        },
        data);
}

}  // namespace Platform
