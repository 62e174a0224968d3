/*
 * Keeps built navigation tiles in a file between runs, keyed by tile position and input hash. Load
 * checks the header, then the checksum, then each tile's layout, and drops everything at the first
 * fault, so a bad file costs building time only. Find and Add mark the tiles a build asks for, and
 * Save writes just those, and only when `changed` is set. The calls therefore belong in the order
 * Load, build, Save: a Save before the build would drop tiles not yet asked for.
 */
#include "platform/navigation/NavMeshTileStore.hpp"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <unistd.h>

#include <cstring>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "platform/files/FileSystem.hpp"
#include "platform/log/Log.hpp"

namespace Platform {

namespace {

// "LWNAVTIL", a version of our own and Detour's: tiles from another Detour
// layout would be read wrongly even with every key matching.
constexpr char kMagic[8] = {'L', 'W', 'N', 'A', 'V', 'T', 'I', 'L'};
// Load refuses a file with another number, so a change to the record layout or to Checksum needs a
// new one here.
constexpr std::uint32_t kFormat = 1;
// 28 bytes with no padding, since fields are written and read one at a time. It must agree with
// the order in both Load and Save.
constexpr std::size_t kHeaderSize = 8 + 4 + 4 + 4 + 8;    // magic, format, Detour, count, checksum
constexpr std::size_t kRecordHeader = 4 + 4 + 8 + 4;      // x, z, hash, size
constexpr std::size_t kMaxFileBytes = 64u * 1024 * 1024;  // far above any level's

// Word at a time: the file is read at every level start.
std::uint64_t Checksum(std::span<const std::uint8_t> bytes) {
    std::uint64_t h = 0x9e3779b97f4a7c15ull;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        // Copied because the bytes need not be aligned for a 64-bit read.
        std::memcpy(&word, bytes.data() + i, 8);
        h = (h ^ word) * 0x100000001b3ull;
        // Multiplication carries changes only toward the high bits; the shift brings them back
        // down to the low ones.
        h ^= h >> 29;
    }
    // The tail goes in byte by byte: 20 bytes are two words and then four single bytes.
    for (; i < bytes.size(); ++i) h = (h ^ bytes[i]) * 0x100000001b3ull;
    return h;
}

// Appends the value's raw bytes in the machine's own order, so T must be trivially copyable.
// Callers cast to fixed-width types because T decides the size of the field in the file.
template <class T>
void Put(Bytes& out, const T& value) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
    out.insert(out.end(), p, p + sizeof(T));
}

// A cursor over bytes it does not own. `at` must never pass the end, or the unsigned subtractions
// in Get and Left would wrap to huge values.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes(bytes) {}
    template <class T>
    bool Get(T& value) {
        // A refused read leaves both the cursor and `value` as they were.
        if (bytes.size() - at < sizeof(T)) return false;
        std::memcpy(&value, bytes.data() + at, sizeof(T));
        at += sizeof(T);
        return true;
    }
    std::size_t Left() const { return bytes.size() - at; }
    // Has no bounds check of its own: the caller compares `n` with Left() first.
    std::span<const std::uint8_t> Take(std::size_t n) {
        const auto part = bytes.subspan(at, n);
        at += n;
        return part;
    }

private:
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

// `count` items of T from `p`.
template <class T>
std::vector<T> Items(const unsigned char* p, int count) {
    // Copied out so the structs are aligned wherever `p` points. `count` must not be negative, as
    // the cast would make it enormous; TileFault checks its counts before calling this.
    std::vector<T> items(static_cast<std::size_t>(count));
    if (count > 0) std::memcpy(items.data(), p, sizeof(T) * items.size());
    return items;
}

// Why Detour could not take the data as tile (x, z), or nothing: the counts
// in its header must add up to its size, and every index must point inside
// the tile, since Detour reads the data as it finds it.
std::optional<std::string> TileFault(const std::vector<unsigned char>& data, int x, int z) {
    if (data.empty()) return std::nullopt;  // a tile without polygons
    if (data.size() < sizeof(dtMeshHeader)) return "a tile shorter than its header";
    dtMeshHeader h;
    std::memcpy(&h, data.data(), sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION)
        return "a tile of another format";
    // Detour's tile y is the second horizontal axis, called z here.
    if (h.x != x || h.y != z) return "a tile stored under another place";
    const int counts[] = {h.vertCount,       h.polyCount,      h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    // The upper limit also keeps the int products below from overflowing: 1,048,576 vertices of 12
    // bytes are 12,582,912 bytes.
    for (const int count : counts)
        if (count < 0 || count > (1 << 20)) return "a tile with impossible counts";
    // The sections in the order Detour lays them out, each rounded up to a multiple of 4. The
    // exact match with the data's size is what lets the pointer walk below go without bounds
    // checks.
    const std::size_t size =
        static_cast<std::size_t>(dtAlign4(sizeof(dtMeshHeader))) +
        static_cast<std::size_t>(dtAlign4(static_cast<int>(sizeof(float)) * 3 * h.vertCount)) +
        static_cast<std::size_t>(dtAlign4(static_cast<int>(sizeof(dtPoly)) * h.polyCount)) +
        static_cast<std::size_t>(dtAlign4(static_cast<int>(sizeof(dtLink)) * h.maxLinkCount)) +
        static_cast<std::size_t>(
            dtAlign4(static_cast<int>(sizeof(dtPolyDetail)) * h.detailMeshCount)) +
        static_cast<std::size_t>(
            dtAlign4(static_cast<int>(sizeof(float)) * 3 * h.detailVertCount)) +
        static_cast<std::size_t>(dtAlign4(4 * h.detailTriCount)) +
        static_cast<std::size_t>(dtAlign4(static_cast<int>(sizeof(dtBVNode)) * h.bvNodeCount)) +
        static_cast<std::size_t>(
            dtAlign4(static_cast<int>(sizeof(dtOffMeshConnection)) * h.offMeshConCount));
    if (size != data.size()) return "a tile whose size does not match its counts";

    // Repeats the section order of the sum above; the two must change together. Vertex and link
    // sections are stepped over, as they hold no indices that are checked here.
    const unsigned char* p = data.data() + dtAlign4(sizeof(dtMeshHeader));
    p += dtAlign4(static_cast<int>(sizeof(float)) * 3 * h.vertCount);
    const auto polys = Items<dtPoly>(p, h.polyCount);
    p += dtAlign4(static_cast<int>(sizeof(dtPoly)) * h.polyCount);
    p += dtAlign4(static_cast<int>(sizeof(dtLink)) * h.maxLinkCount);
    const auto details = Items<dtPolyDetail>(p, h.detailMeshCount);
    p += dtAlign4(static_cast<int>(sizeof(dtPolyDetail)) * h.detailMeshCount);
    p += dtAlign4(static_cast<int>(sizeof(float)) * 3 * h.detailVertCount);
    const unsigned char* tris = p;
    p += dtAlign4(4 * h.detailTriCount);
    const auto nodes = Items<dtBVNode>(p, h.bvNodeCount);
    p += dtAlign4(static_cast<int>(sizeof(dtBVNode)) * h.bvNodeCount);
    const auto links = Items<dtOffMeshConnection>(p, h.offMeshConCount);

    // Off-mesh links are polygons without detail: 10 polygons with 2 links need 8 details. This
    // also keeps polys[i] in range in the detail loop below.
    if (h.detailMeshCount != h.polyCount - h.offMeshConCount || h.offMeshBase > h.polyCount)
        return "a tile whose detail does not match its polygons";
    for (const dtPoly& poly : polys) {
        // Must precede the loop, since `verts` and `neis` have room for only DT_VERTS_PER_POLYGON
        // entries.
        if (poly.vertCount > DT_VERTS_PER_POLYGON) return "a polygon with too many vertices";
        for (int j = 0; j < poly.vertCount; ++j) {
            if (poly.verts[j] >= h.vertCount) return "a polygon vertex outside the tile";
            const unsigned short nei = poly.neis[j];
            // Neighbours are stored as index plus one, with 0 for none, so in a tile of 3 polygons
            // 3 is valid and 4 is not. Values with DT_EXT_LINK set mean a tile border instead of a
            // polygon.
            if (!(nei & DT_EXT_LINK) && nei > h.polyCount)
                return "a polygon neighbour outside the tile";
        }
    }
    for (std::size_t i = 0; i < details.size(); ++i) {
        const dtPolyDetail& d = details[i];
        if (static_cast<int>(d.vertBase) + d.vertCount > h.detailVertCount ||
            static_cast<int>(d.triBase) + d.triCount > h.detailTriCount)
            return "a polygon's detail outside the tile";
        // A detail triangle numbers its polygon's own vertices first and the extra detail vertices
        // after them: 4 and 2 allow 0 to 5. Each triangle takes four bytes, three corners and a
        // flag byte, hence the step of 4.
        const int corners = polys[i].vertCount + d.vertCount;
        for (int t = 0; t < d.triCount; ++t)
            for (int k = 0; k < 3; ++k)
                if (tris[(d.triBase + static_cast<unsigned int>(t)) * 4 + k] >= corners)
                    return "a detail triangle outside its polygon";
    }
    for (const dtBVNode& node : nodes)
        if (node.i >= h.polyCount) return "a search node outside the tile";
    for (const dtOffMeshConnection& link : links)
        if (link.poly >= h.polyCount) return "a link outside the tile";
    return std::nullopt;
}

}  // namespace

// Only remembers the path; nothing is read until Load.
NavMeshTileStore::NavMeshTileStore(std::filesystem::path file) : file(std::move(file)) {}

void NavMeshTileStore::Load() {
    tiles.clear();
    changed = false;
    Bytes bytes;
    try {
        if (!FileSystem::Exists(file)) {
            changed = true;  // nothing to keep yet: the first Save writes it
            return;
        }
        bytes = FileSystem::ReadFile(file, kMaxFileBytes);
    } catch (const std::exception& e) {
        Log::Warning("navigation tiles " + file.string() + " not read (" + e.what() +
                     "); the level's tiles are built instead");
        changed = true;
        return;
    }
    // Also throws away tiles already accepted from the same file, so a load is all or nothing. It
    // returns void, which lets Load report and leave in one statement.
    auto damaged = [&](const std::string& what) {
        Log::Warning("navigation tiles " + file.string() + " are damaged (" + what +
                     "); the level's tiles are built instead and the file written anew");
        tiles.clear();
        changed = true;
    };
    Reader header(bytes);
    char magic[8];
    std::uint32_t format = 0, detour = 0, count = 0;
    std::uint64_t checksum = 0;
    // This check is why the results of the Get calls below can be ignored.
    if (bytes.size() < kHeaderSize) return damaged("shorter than its header");
    header.Get(magic);
    header.Get(format);
    header.Get(detour);
    header.Get(count);
    header.Get(checksum);
    if (std::memcmp(magic, kMagic, sizeof kMagic) != 0) return damaged("not a tile file");
    // Compared before the checksum, so that a file of another format is reported as that and not
    // as a mismatch.
    if (format != kFormat || detour != DT_NAVMESH_VERSION) return damaged("another format");
    const auto body = std::span<const std::uint8_t>(bytes).subspan(kHeaderSize);
    // The checksum covers the body only. A wrong `count` in the header shows up below instead: too
    // high runs out of bytes, too low leaves some over.
    if (Checksum(body) != checksum) return damaged("checksum mismatch");
    Reader reader(body);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::int32_t x = 0, z = 0;
        std::uint64_t hash = 0;
        std::uint32_t size = 0;
        if (reader.Left() < kRecordHeader) return damaged("cut short");
        reader.Get(x);
        reader.Get(z);
        reader.Get(hash);
        reader.Get(size);
        // Checked before Take, and before a damaged size could lead to a huge allocation.
        if (reader.Left() < size) return damaged("cut short");
        const auto data = reader.Take(size);
        Entry entry;
        entry.data.assign(data.begin(), data.end());
        if (const auto fault = TileFault(entry.data, x, z))
            return damaged(*fault + " at (" + std::to_string(x) + ", " + std::to_string(z) + ")");
        // emplace keeps the first entry and reports false for a repeated key, which Save, writing
        // from a keyed container, cannot produce.
        if (!tiles.emplace(Key{x, z, hash}, std::move(entry)).second)
            return damaged("a tile stored twice");
    }
    if (reader.Left() != 0) return damaged("bytes after the last tile");
}

const std::vector<unsigned char>* NavMeshTileStore::Find(int tileX, int tileZ, std::uint64_t hash) {
    const auto found = tiles.find({tileX, tileZ, hash});
    if (found == tiles.end()) return nullptr;
    // Marks the tile for the next Save. The returned pointer leads into the store's own entry,
    // which Load clears and an Add under the same key overwrites.
    found->second.used = true;
    return &found->second.data;
}

void NavMeshTileStore::Add(int tileX, int tileZ, std::uint64_t hash,
                           const std::vector<unsigned char>& data) {
    Entry& entry = tiles[{tileX, tileZ, hash}];
    // Compared before the assignment below, which would hide the difference. The data alone is not
    // enough: a tile without polygons is empty and looks the same as the entry just created for
    // it.
    if (!entry.used || entry.data != data) changed = true;
    entry.data = data;
    entry.used = true;
}

void NavMeshTileStore::Save() {
    // Tiles no build asked for belong to an older level or other settings.
    for (const auto& [key, entry] : tiles)
        if (!entry.used) changed = true;
    if (!changed) return;
    // Built before the header, which comes first in the file but needs the count and checksum of
    // the body.
    Bytes body;
    std::uint32_t count = 0;
    for (const auto& [key, entry] : tiles) {
        if (!entry.used) continue;
        Put(body, static_cast<std::int32_t>(std::get<0>(key)));
        Put(body, static_cast<std::int32_t>(std::get<1>(key)));
        Put(body, std::get<2>(key));
        Put(body, static_cast<std::uint32_t>(entry.data.size()));
        body.insert(body.end(), entry.data.begin(), entry.data.end());
        // Counts the records written, not the tiles held, because Load expects exactly this many.
        ++count;
    }
    Bytes bytes;
    bytes.reserve(kHeaderSize + body.size());
    // Same field order and widths as Load reads.
    bytes.insert(bytes.end(), kMagic, kMagic + sizeof kMagic);
    Put(bytes, kFormat);
    Put(bytes, static_cast<std::uint32_t>(DT_NAVMESH_VERSION));
    Put(bytes, count);
    Put(bytes, Checksum(body));
    bytes.insert(bytes.end(), body.begin(), body.end());
    // A temporary of this process's own: runs of the same level at once each
    // write whole files, and the last rename wins.
    std::filesystem::path temporary = file;
    temporary += ".tmp-" + std::to_string(::getpid());
    try {
        FileSystem::WriteFileAtomically(file, bytes, temporary);
        // Cleared only after the write succeeded, so after a failure the next Save tries again.
        changed = false;
    } catch (const std::exception& e) {
        // Only time is lost, and an installed game's assets may well be
        // read-only: not worth a warning at every level start.
        Log::Info("navigation tiles " + file.string() + " not written (" + e.what() +
                  "); the next start builds them again");
    }
}

}  // namespace Platform
