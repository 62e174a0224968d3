#pragma once
// Built tiles kept in a file between runs, so that the first builds of a
// level find the tiles of its start already made instead of rasterising
// them all again.
//
// A tile is found by its place on the grid and the hash of its input and
// build settings, the same key a surface's own cache uses: a file made for
// an older version of the level, or for other settings, simply misses where
// things changed, and the tiles built instead replace the stale ones at the
// next Save. Nothing in the file is taken on trust: a file that is cut short,
// fails its checksum, comes from another format or holds a tile whose data
// does not hold together is logged, ignored as a whole and written anew.
#include <cstdint>
#include <filesystem>
#include <map>
#include <tuple>
#include <vector>

namespace Platform {

class NavMeshTileStore {
public:
    explicit NavMeshTileStore(std::filesystem::path file);

    // Reads the file: a missing one is an empty store; a damaged one too,
    // with a warning that names the file and what is wrong.
    void Load();
    // Writes the tiles found or added since Load, when they differ from what
    // the file held; atomically, so that a reader never sees half a file. A
    // failure is logged (as information: the game goes on, and builds the
    // tiles again next time).
    void Save();

    const std::filesystem::path& File() const { return file; }
    std::size_t TileCount() const { return tiles.size(); }

    // The tile's data (empty: a tile without polygons), or null.
    const std::vector<unsigned char>* Find(int tileX, int tileZ, std::uint64_t hash);
    void Add(int tileX, int tileZ, std::uint64_t hash, const std::vector<unsigned char>& data);

private:
    struct Entry {
        std::vector<unsigned char> data;
        bool used = false;
    };
    using Key = std::tuple<int, int, std::uint64_t>;  // x, z, input hash

    std::filesystem::path file;
    std::map<Key, Entry> tiles;
    bool changed = false;  // the file no longer holds exactly the used tiles
};

}  // namespace Platform
