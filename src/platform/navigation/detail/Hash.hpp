#pragma once
// Private to the navigation sources. A 64-bit FNV-1a hash, enough to tell
// whether a tile's input changed between two builds.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Platform::NavigationDetail {

class Hash {
public:
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value ^= p[i];
            value *= 0x100000001b3ull;
        }
    }
    template <class T>
    void Add(const T& v) {
        unsigned char raw[sizeof(T)];
        std::memcpy(raw, &v, sizeof(T));
        Bytes(raw, sizeof(T));
    }
    std::uint64_t Value() const { return value; }

private:
    std::uint64_t value = 0xcbf29ce484222325ull;
};

}  // namespace Platform::NavigationDetail
