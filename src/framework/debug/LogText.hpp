#pragma once
// How a value reads in a log line: text as is, numbers in their shortest exact
// form, booleans as True/False, a missing value as nothing, vectors as
// (x.xx, y.yy, z.zz), anything with a ToString() through that.
#include <fmt/format.h>

#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/math/Math.hpp"

namespace Vantoril::DebugUtils {

template <class T>
concept HasToString = requires(const T& v) {
    { v.ToString() } -> std::convertible_to<std::string>;
};

inline std::string LogText(std::string_view s) {
    return std::string(s);
}
inline std::string LogText(const std::string& s) {
    return s;
}
inline std::string LogText(const char* s) {
    return s ? std::string(s) : std::string();
}
inline std::string LogText(std::nullptr_t) {
    return {};
}
inline std::string LogText(bool b) {
    return b ? "True" : "False";
}
inline std::string LogText(const Platform::Vector2& v) {
    return fmt::format("({:.2f}, {:.2f})", v.x, v.y);
}
inline std::string LogText(const Platform::Vector3& v) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z);
}

template <class T>
requires(std::is_arithmetic_v<T> && !std::same_as<T, bool>) std::string LogText(T value) {
    return fmt::format("{}", value);
}

template <class T>
requires std::is_enum_v<T> std::string LogText(T value) {
    return fmt::format("{}", static_cast<std::underlying_type_t<T>>(value));
}

template <HasToString T>
std::string LogText(const T& value) {
    return value.ToString();
}

template <class T>
std::string LogText(const T* pointer) requires(!std::same_as<T, char>) {
    return pointer ? LogText(*pointer) : std::string();
}

template <class T>
std::string LogText(const std::shared_ptr<T>& pointer) {
    return pointer ? LogText(*pointer) : std::string();
}

}  // namespace Vantoril::DebugUtils
