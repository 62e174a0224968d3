#pragma once
// The meshes generated so far, each made once and shared by every renderer
// that asks for the same shape and parameters. Ids are dense and stable for
// the cache's life, so a backend can keep its GPU copy by id.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/MeshData.hpp"

namespace Platform {

class MeshCache {
public:
    std::uint32_t Id(const MeshKey& key);
    const MeshData& Mesh(std::uint32_t id) const { return *entries.at(id).mesh; }
    const MeshKey& Key(std::uint32_t id) const { return entries.at(id).key; }
    std::size_t Size() const { return entries.size(); }

private:
    struct Entry {
        MeshKey key;
        std::unique_ptr<MeshData> mesh;
    };
    std::vector<Entry> entries;
};

}  // namespace Platform
