#include "game/session/StoredValues.hpp"

#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace Lurkwood::Session {

namespace {

using Vantoril::DataStorage::PersistentData;
using Vantoril::DataStorage::Value;

// The length of the well-formed UTF-8 sequence at text[i], or 0: no
// overlong forms, no surrogates, nothing above U+10FFFF.
std::size_t SequenceAt(std::string_view text, std::size_t i) {
    const auto byte = [&text](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return length;
}

bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = SequenceAt(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// Keys and texts of a save are bytes, and a report is JSON: in a text that
// is not UTF-8 each stray byte shows as \xNN and a backslash as \\, so that
// two keys never show the same and the report can always be written. A text
// that is UTF-8 shows as it is.
std::string Printable(std::string_view text) {
    if (IsUtf8(text)) return std::string(text);
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t n = SequenceAt(text, i)) {
            if (text[i] == '\\') out += '\\';
            out.append(text.substr(i, n));
            i += n;
            continue;
        }
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(text[i]));
        out += hex;
        ++i;
    }
    return out;
}

nlohmann::json Tree(const PersistentData& data, std::set<const PersistentData*>& path);

nlohmann::json Plain(const Value& value, std::set<const PersistentData*>& path) {
    return std::visit(
        [&path](const auto& v) -> nlohmann::json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<T, Vantoril::DataStorage::PersistentDataPtr>) {
                if (!v) return nullptr;
                // A node that contains itself would never end; it shows once.
                if (path.contains(v.get())) return "<cycle>";
                return Tree(*v, path);
            } else if constexpr (std::is_same_v<T, Vantoril::QuestSystem::QuestData>) {
                return {{"current", v.current}, {"collected", v.collected}};
            } else if constexpr (std::is_same_v<T, std::string>) {
                return Printable(v);
            } else {
                return v;
            }
        },
        value);
}

nlohmann::json Tree(const PersistentData& data, std::set<const PersistentData*>& path) {
    path.insert(&data);
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : data)
        out[Printable(key)] = {{"type", std::string(Vantoril::DataStorage::KindName(value))},
                               {"value", Plain(value, path)}};
    path.erase(&data);
    return out;
}

}  // namespace

nlohmann::json StoredValues(const PersistentData& data) {
    std::set<const PersistentData*> path;
    return Tree(data, path);
}

}  // namespace Lurkwood::Session
