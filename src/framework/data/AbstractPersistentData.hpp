#pragma once
// A dictionary with typed reads: Get<T> and TryGet<T> convert the stored
// value by the ValueConverter rules and raise its ConversionError when they
// cannot. Keys enumerate in sorted order, so a save of the same content
// always writes the same bytes.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "framework/data/ValueConverter.hpp"

namespace Vantoril::DataStorage {

template <class K, class V>
class AbstractPersistentData {
public:
    // Text keys are looked up without building a std::string.
    using KeyArg = std::conditional_t<std::is_same_v<K, std::string>, std::string_view, const K&>;
    using Map = std::map<K, V, std::less<>>;
    using const_iterator = typename Map::const_iterator;

    bool TryGetValue(KeyArg key, V& value) const {
        const V* found = Find(key);
        if (found) value = *found;
        return found != nullptr;
    }
    // The raw value, or null; valid until the dictionary changes.
    const V* Find(KeyArg key) const {
        const auto it = data.find(key);
        return it == data.end() ? nullptr : &it->second;
    }

    // False and T{} when the key is absent.
    template <class T>
    bool TryGet(KeyArg key, T& value) const {
        const V* found = Find(key);
        value = found ? To<T>(*found) : T{};
        return found != nullptr;
    }
    template <class T>
    T Get(KeyArg key, T defaultValue) const {
        const V* found = Find(key);
        return found ? To<T>(*found) : std::move(defaultValue);
    }
    // Get("name", "fallback") reads text rather than a const char*.
    std::string Get(KeyArg key, const char* defaultValue) const {
        return Get<std::string>(key, std::string(defaultValue));
    }

    void Set(K key, V value) { data.insert_or_assign(std::move(key), std::move(value)); }
    bool ContainsKey(KeyArg key) const { return data.find(key) != data.end(); }
    // False when the key was absent.
    bool Remove(KeyArg key) {
        const auto it = data.find(key);
        if (it == data.end()) return false;
        data.erase(it);
        return true;
    }
    void Clear() { data.clear(); }
    std::size_t Count() const { return data.size(); }
    bool Empty() const { return data.empty(); }

    const_iterator begin() const { return data.begin(); }
    const_iterator end() const { return data.end(); }

    template <class T>
    static T To(const V& input) {
        return ValueConverter::To<T>(input);
    }

protected:
    Map data;
};

}  // namespace Vantoril::DataStorage
