#pragma once
// The 32 object layers, by name. A handful are built in; the game names its
// own at start-up (Define). Lookups are safe from loading threads, which check
// the layer names of authored templates.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Platform {

class Layers {
public:
    static constexpr int Count = 32;

    // Names `index` (0..31). Naming a layer again the same way is harmless;
    // giving a name a second index, or an index a second name, throws
    // std::invalid_argument: two systems would disagree about what it means.
    static void Define(std::string_view name, int index);
    // The layer's index, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed or out-of-range layer.
    static std::string LayerToName(int index);
    // Bit i set for each named layer i; names no layer has add nothing.
    static std::uint32_t Mask(std::initializer_list<std::string_view> names);
    template <class... Names>
    static std::uint32_t Mask(const Names&... names) {
        const std::initializer_list<std::string_view> list{std::string_view(names)...};
        return Mask(list);
    }
};

}  // namespace Platform
