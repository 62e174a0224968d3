#pragma once
// A stored value. Each kind keeps its type through a save and a load: an
// int32 comes back as an int32, never widened or turned into text.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "framework/data/QuestData.hpp"

namespace Vantoril::DataStorage {

class PersistentData;
// Nodes are shared: a node taken out of a tree and filled in is filled in
// where it stands, which is what lets objects store into their own group.
using PersistentDataPtr = std::shared_ptr<PersistentData>;

// std::monostate is the stored null.
using Value = std::variant<std::monostate, std::int32_t, std::int64_t, float, bool, std::string,
                           PersistentDataPtr, QuestSystem::QuestData>;

// "null", "int32", "int64", "float", "bool", "string", "node", "quest record".
std::string_view KindName(const Value& value);

// The Value that Set<T> stores for a T: enumerations and narrow integers as
// int32, wider ones as int64, any text as a string.
template <class T>
Value ValueOf(T value) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, Value>) {
        return value;
    } else if constexpr (std::is_same_v<U, std::nullptr_t>) {
        return std::monostate{};
    } else if constexpr (std::is_same_v<U, bool>) {
        return value;
    } else if constexpr (std::is_enum_v<U>) {
        return static_cast<std::int32_t>(value);
    } else if constexpr (std::is_integral_v<U>) {
        static_assert(sizeof(U) < 8 || std::is_signed_v<U>,
                      "unsigned 64-bit values do not fit a stored int64");
        if constexpr (sizeof(U) < 4 || (sizeof(U) == 4 && std::is_signed_v<U>))
            return static_cast<std::int32_t>(value);
        else
            return static_cast<std::int64_t>(value);
    } else if constexpr (std::is_same_v<U, float>) {
        return value;
    } else if constexpr (std::is_floating_point_v<U>) {
        static_assert(std::is_same_v<U, float>, "the storage keeps 32-bit floats; pass a float");
        return std::monostate{};
    } else if constexpr (std::is_convertible_v<U, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<U, PersistentDataPtr> ||
                         std::is_same_v<U, QuestSystem::QuestData>) {
        return value;
    } else {
        static_assert(!sizeof(U), "this type cannot be stored");
        return std::monostate{};
    }
}

}  // namespace Vantoril::DataStorage
