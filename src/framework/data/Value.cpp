/*
 * Names the kind of a stored value by using the variant's index in a fixed table.
 */
#include "framework/data/Value.hpp"

namespace Vantoril::DataStorage {

std::string_view KindName(const Value& value) {
    static constexpr std::string_view names[] = {"null", "int32",  "int64", "float",
                                                 "bool", "string", "node",  "quest record"};
    // This checks only the count; the order must follow Value's alternatives by hand.
    static_assert(std::size(names) == std::variant_size_v<Value>);
    return names[value.index()];
}

}  // namespace Vantoril::DataStorage
