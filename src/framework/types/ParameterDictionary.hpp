#pragma once
// The payload of every analytics report and advertising request: named values
// of a few plain kinds. Insertion order is kept because the services receive
// the pairs in the order the game added them, and reports read back the same
// way they were written.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Vantoril::DataType {

// The alternatives are chosen so that literals land where expected: 3 is an
// int32_t, 1.5f a float, 2.0 a double and "text" a std::string (there is no
// bool alternative for a string literal to decay into).
using ParameterValue = std::variant<std::string, int32_t, float, double>;

// Strings as they are, integers in decimal, floats and doubles in the shortest
// form that reads back to the same value ("1.5", "3", "0.1" for 0.1f).
std::string ToText(const ParameterValue& value);

class ParameterDictionary {
public:
    using Entry = std::pair<std::string, ParameterValue>;
    using const_iterator = std::vector<Entry>::const_iterator;

    ParameterDictionary() = default;
    // Each pair is added as by Add, so a repeated key throws.
    ParameterDictionary(std::initializer_list<Entry> entries);

    // Replaces the value of an existing key where it stands, otherwise appends.
    void Set(std::string key, ParameterValue value);
    // Throws std::invalid_argument naming the key when it is already present.
    void Add(std::string key, ParameterValue value);
    bool Contains(std::string_view key) const { return IndexOf(key) != npos; }
    // Null when the key is absent; valid until the dictionary changes.
    const ParameterValue* TryGet(std::string_view key) const;
    // False when the key was absent.
    bool Remove(std::string_view key);

    std::size_t Count() const { return entries.size(); }
    bool Empty() const { return entries.empty(); }
    const_iterator begin() const { return entries.begin(); }
    const_iterator end() const { return entries.end(); }

    // Same pairs in the same order: the order is part of what gets sent.
    friend bool operator==(const ParameterDictionary&, const ParameterDictionary&) = default;

private:
    // A linear search: reports carry a handful of pairs, and a vector keeps
    // the order without a second index.
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    std::size_t IndexOf(std::string_view key) const;

    std::vector<Entry> entries;
};

// Reports are built in one place and handed on to several services; a null
// handle means "no parameters".
using ParameterDictionaryPtr = std::shared_ptr<ParameterDictionary>;

}  // namespace Vantoril::DataType
