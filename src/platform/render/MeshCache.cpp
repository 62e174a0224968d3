#include "platform/render/MeshCache.hpp"

namespace Platform {

std::uint32_t MeshCache::Id(const MeshKey& key) {
    // A level asks for a few dozen shapes at most: a scan beats a hash here.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].key == key) return static_cast<std::uint32_t>(i);
    entries.push_back({key, std::make_unique<MeshData>(GenerateMesh(key))});
    return static_cast<std::uint32_t>(entries.size() - 1);
}

}  // namespace Platform
