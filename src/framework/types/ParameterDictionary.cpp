/*
 * Stores named parameters as a vector of pairs in insertion order and turns single values into
 * text. Lookups and changes by key go through IndexOf, which compares keys exactly and gives npos
 * for a missing one. Add and Set between them keep keys unique, which is why stopping at the first
 * match is enough.
 */
#include "framework/types/ParameterDictionary.hpp"

#include <cstddef>
#include <stdexcept>
#include <type_traits>

#include <fmt/format.h>

namespace Vantoril::DataType {

std::string ToText(const ParameterValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                return v;
            else
                return fmt::format("{}", v);
        },
        value);
}

ParameterDictionary::ParameterDictionary(std::initializer_list<Entry> entries) {
    for (const auto& [key, value] : entries) Add(key, value);
}

void ParameterDictionary::Set(std::string key, ParameterValue value) {
    if (const std::size_t index = IndexOf(key); index != npos)
        entries[index].second = std::move(value);
    else
        entries.emplace_back(std::move(key), std::move(value));
}

void ParameterDictionary::Add(std::string key, ParameterValue value) {
    // Checked before the append, so a throw leaves the dictionary as it was.
    if (Contains(key))
        throw std::invalid_argument(fmt::format("parameter \"{}\" is already present", key));
    entries.emplace_back(std::move(key), std::move(value));
}

const ParameterValue* ParameterDictionary::TryGet(std::string_view key) const {
    const std::size_t index = IndexOf(key);
    return index != npos ? &entries[index].second : nullptr;
}

bool ParameterDictionary::Remove(std::string_view key) {
    const std::size_t index = IndexOf(key);
    if (index == npos) return false;
    // Later pairs move down one place and keep their order; filling the gap with the last pair
    // would change what gets sent.
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

std::size_t ParameterDictionary::IndexOf(std::string_view key) const {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].first == key) return i;
    return npos;
}

}  // namespace Vantoril::DataType
