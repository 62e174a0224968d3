#pragma once
// One active value of the remote-config service and its conversions. A value
// keeps the kind it came with (a JSON integer, number, text or truth value);
// a conversion that does not fit that kind throws RemoteConfigError.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>

namespace Platform {

class RemoteConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where an active value came from: nowhere (the key is unknown), the
// registered defaults, or the fetched remote values.
enum class RemoteValueSource : std::uint8_t { Static, Default, Remote };

class RemoteConfigValue {
public:
    using Data = std::variant<std::monostate, bool, std::int64_t, double, std::string>;

    RemoteConfigValue() = default;
    RemoteConfigValue(std::string key, Data data, RemoteValueSource source)
        : key(std::move(key)), data(std::move(data)), source(source) {}

    // An integer, or text that is one whole integer; an unknown key reads 0.
    std::int64_t LongValue() const;
    // Any number, or text that is one whole finite number ("nan" and "inf"
    // are not); an unknown key reads 0.
    double DoubleValue() const;
    // The value as text ("" for an unknown key).
    std::string StringValue() const;

    RemoteValueSource Source() const { return source; }
    const Data& Raw() const { return data; }

private:
    [[noreturn]] void Fail(const char* wanted) const;

    std::string key;
    Data data;
    RemoteValueSource source = RemoteValueSource::Static;
};

}  // namespace Platform
