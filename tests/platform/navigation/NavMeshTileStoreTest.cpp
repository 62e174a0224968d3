// The tile store: tiles kept in a file give exactly the mesh of a build from
// nothing, only tiles whose input changed are rasterised again and the stale
// ones leave the file, and a damaged file of any kind is named in a warning,
// ignored and written anew while the surface builds as if there were none.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "platform/files/ScratchDirectory.hpp"
#include "platform/navigation/NavMeshTileStore.hpp"
#include "platform/navigation/NavigationFixture.hpp"
#include "platform/navigation/OffMeshLink.hpp"

namespace NavigationTests {
namespace {

using Bytes = std::vector<unsigned char>;

// Fields of Detour's tile header (ints in this order from the start):
// magic, version, x, y, layer, user id, polygons, vertices, links, detail
// meshes, detail vertices, detail triangles, search nodes, links, link base.
enum HeaderField { kVersion = 1, kPolygons = 6, kVertices = 7, kLinkBase = 14 };
// The header takes 100 bytes, the vertices 12 each; then the polygons, whose
// vertex indices (16-bit) follow a 32-bit first link.
constexpr std::size_t kHeaderBytes = 100;

// Returns the file's bytes unchanged: binary mode and the unformatted stream iterator keep
// whitespace and line-end bytes, and the default-constructed iterator marks the end. A file that
// cannot be opened gives an empty vector, not an error.
Bytes ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content, so a shorter version leaves no tail of the old one. The stream
// closes on return, so the next reader sees every byte.
void WriteAll(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Each test gets one level, one surface and a path for the store file. The helpers open a new
// store for each use, so tiles pass from one build to the next through the file alone.
class NavMeshTileStoreTest : public NavigationTest {
protected:
    void SetUp() override {
        NavigationTest::SetUp();
        Floor(24, 24);
        WallAcross(0, 14, -3);
        WallAcross(6, 10, 5);
        // The crates stand on the floor in a diagonal row, from (-8, -5) to (1.3, 0.1) in x and z.
        // They are kept so that a test can move one and change the input of some tiles only.
        for (int i = 0; i < 4; ++i)
            crates.push_back(Box("Crate", {-8 + 3.1f * i, 0.5f, -5 + 1.7f * i}, {1, 1, 1}));
        // Tiles with a link hold more than polygons.
        GameObject* over = Create("Link");
        // This puts the link's object inside the first wall, which runs from x = -10 to 4 at z =
        // 0.
        over->transform().SetPosition({-6, 0, 0});
        auto* link = over->AddComponent<OffMeshLink>();
        link->startPoint = {0, 0, -1.2f};
        link->endPoint = {0, 0, 1.2f};
        surface = Surface();
        file = scratch.Path() / "level.navtiles";
    }

    using Mesh = std::tuple<std::vector<std::tuple<Vector3, Vector3, bool>>,
                            std::vector<std::vector<Vector3>>>;
    // A snapshot for exact comparison: the polygon edges with their boundary flags, and the
    // corners of the 16 paths between four points, each point to itself included. The order of
    // edges counts too, so equal snapshots mean the tiles also came together in the same order.
    Mesh Take() const {
        Mesh mesh;
        for (const NavMeshEdge& e : surface->PolygonEdges())
            std::get<0>(mesh).emplace_back(e.from, e.to, e.boundary);
        const Vector3 ends[] = {{-10, 0, -10}, {10, 0, 10}, {-6, 0, 4}, {9, 0, -2}};
        for (const Vector3& a : ends)
            for (const Vector3& b : ends)
                std::get<1>(mesh).push_back(PathOn(*surface, a, b).corners);
        return mesh;
    }
    // Replaces the surface's mesh, so a caller that wants to compare the present one must call
    // Take first. No store is attached here, because BuildWithStore detaches its own.
    Mesh FromNothing() {
        surface->RemoveData();
        EXPECT_TRUE(surface->BuildNavMesh());
        return Take();
    }
    // Builds from nothing with the store at `file`, then saves it.
    NavMeshBuildStats BuildWithStore() {
        NavMeshTileStore store(file);
        store.Load();
        // Without this the surface could reuse the tiles it still holds, and the counts would say
        // nothing about the store.
        surface->RemoveData();
        surface->UseTileStore(&store);
        EXPECT_TRUE(surface->BuildNavMesh());
        // The store is a local and the surface was given its address, so it is detached before it
        // goes out of scope.
        surface->UseTileStore(nullptr);
        store.Save();
        return surface->LastBuildStats();
    }
    // Counts what is on disk by loading it afresh. Loading also repeats the file's checks, so a
    // file still damaged would put a warning in the log.
    std::size_t StoredTiles() {
        NavMeshTileStore store(file);
        store.Load();
        return store.TileCount();
    }

    Testing::ScratchDirectory scratch;
    std::vector<GameObject*> crates;
    NavMeshSurface* surface = nullptr;
    std::filesystem::path file;
};

TEST_F(NavMeshTileStoreTest, StoredTilesGiveTheMeshOfABuildFromNothing) {
    const NavMeshBuildStats first = BuildWithStore();
    // tilesStored counts tiles taken from the store, not tiles put into it: it is 0 here although
    // every tile is then saved.
    EXPECT_EQ(first.tilesStored, 0);
    EXPECT_EQ(first.tilesRebuilt, first.tiles);
    ASSERT_EQ(StoredTiles(), static_cast<std::size_t>(first.tiles));
    // The second save has nothing to add, and an unchanged modification time shows that it left
    // the file alone.
    const auto written = std::filesystem::last_write_time(file);

    const NavMeshBuildStats second = BuildWithStore();
    EXPECT_EQ(second.tilesRebuilt, 0);
    EXPECT_EQ(second.tilesStored, first.tiles);
    EXPECT_EQ(second.offMeshLinks, 1);
    const Mesh stored = Take();
    EXPECT_EQ(stored, FromNothing());
    EXPECT_EQ(std::filesystem::last_write_time(file), written) << "nothing new to write";
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
}

TEST_F(NavMeshTileStoreTest, OnlyChangedTilesAreBuiltAndTheStaleOnesLeaveTheFile) {
    const int tiles = BuildWithStore().tiles;
    // Moves the crate from (-4.9, -3.3) to (-2.6, -2.2) in x and z, so tiles around both places
    // may change while distant ones keep their input.
    crates[1]->transform().Translate({2.3f, 0, 1.1f});
    const NavMeshBuildStats changed = BuildWithStore();
    EXPECT_GT(changed.tilesRebuilt, 0);
    EXPECT_GT(changed.tilesStored, 0);
    EXPECT_EQ(changed.tilesRebuilt + changed.tilesStored, tiles);
    const Mesh stored = Take();
    EXPECT_EQ(stored, FromNothing());
    // Had the stale tiles stayed, the file would hold more than one entry for a rebuilt place, and
    // the count would exceed the number of tiles.
    EXPECT_EQ(StoredTiles(), static_cast<std::size_t>(tiles)) << "the old tiles are gone";

    // Other build settings share no tile with these.
    surface->agentRadius = 0.3f;
    const NavMeshBuildStats other = BuildWithStore();
    EXPECT_EQ(other.tilesStored, 0);
    EXPECT_EQ(other.tilesRebuilt, other.tiles);
}

// A tile of the file's own, for cases that damage one while the file holds
// together.
Bytes FirstTileWithPolygons(const std::filesystem::path& file, int& x, int& z,
                            std::uint64_t& hash) {
    const Bytes bytes = ReadAll(file);
    std::size_t at = 28;  // the file's header
    // A record is x, z (4 bytes each), hash (8) and data size (4), 20 bytes in all, then the data.
    // A tile without polygons has size 0: from a record at 28 the next one starts at 48. The
    // fields are copied out with memcpy because they need not be aligned, as with the first hash
    // at 36.
    while (at + 20 <= bytes.size()) {
        std::uint32_t size;
        std::memcpy(&x, &bytes[at], 4);
        std::memcpy(&z, &bytes[at + 4], 4);
        std::memcpy(&hash, &bytes[at + 8], 8);
        std::memcpy(&size, &bytes[at + 16], 4);
        at += 20;
        if (size > 0)
            return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                         bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
    }
    // This records a failure but does not stop the test; the caller's check for an empty tile
    // does.
    ADD_FAILURE() << "no tile with polygons in " << file;
    return {};
}

TEST_F(NavMeshTileStoreTest, ADamagedFileIsNamedIgnoredAndWrittenAnew) {
    BuildWithStore();
    const Bytes sound = ReadAll(file);
    const Mesh expected = Take();
    int x = 0, z = 0;
    std::uint64_t hash = 0;
    const Bytes tile = FirstTileWithPolygons(file, x, z, hash);
    ASSERT_FALSE(tile.empty());

    // Writes a file that holds together around one bad tile.
    auto storing = [this](int tx, int tz, std::uint64_t h, Bytes data) {
        // The returned function runs only when its case comes up, so it holds copies of the
        // arguments. Saving through the store gives the file a valid frame, which leaves the tile
        // itself as the only thing to reject.
        return [this, tx, tz, h, data] {
            std::filesystem::remove(file);
            NavMeshTileStore store(file);
            store.Load();
            store.Add(tx, tz, h, data);
            store.Save();
        };
    };
    // Copies the good tile and changes one 4-byte header field, found at its index times 4:
    // kVertices = 7 is at byte 28.
    auto withHeader = [&](HeaderField field, const std::function<int(int)>& change) {
        Bytes data = tile;
        int value;
        std::memcpy(&value, &data[field * 4], 4);
        value = change(value);
        std::memcpy(&data[field * 4], &value, 4);
        return data;
    };
    int polygons = 0, vertices = 0;
    std::memcpy(&polygons, &tile[kPolygons * 4], 4);
    std::memcpy(&vertices, &tile[kVertices * 4], 4);
    Bytes strayVertex = tile;
    // Skips the header, the vertices and the first polygon's 4-byte link: with 10 vertices that is
    // 100 + 120 + 4 = 224. Two 0xff bytes there make the index 65535, beyond the tile's vertices.
    const std::size_t firstVertex = kHeaderBytes + 12 * static_cast<std::size_t>(vertices) + 4;
    strayVertex[firstVertex] = strayVertex[firstVertex + 1] = 0xff;
    // Starts from the sound bytes each time, so damage does not add up from case to case, and
    // writes the result raw, without renewing the checksum.
    auto rewritten = [this, &sound](const std::function<void(Bytes&)>& change) {
        return [this, &sound, change] {
            Bytes bytes = sound;
            change(bytes);
            WriteAll(file, bytes);
        };
    };
    struct Case {
        const char* name;
        std::function<void()> damage;
        const char* said;
    };
    // The first six cases damage the file's bytes, the others store one bad tile. The sizes are
    // chosen to fall short: 20 bytes is less than the file's 28-byte header, 10 less than a tile's
    // 100, and 40 more vertices would need 480 bytes the tile does not have.
    const Case cases[] = {
        {"empty", rewritten([](Bytes& b) { b.clear(); }), "shorter than its header"},
        {"cut in its header", rewritten([](Bytes& b) { b.resize(20); }), "shorter than its header"},
        {"another kind of file", rewritten([](Bytes& b) { b[0] = '{'; }), "not a tile file"},
        {"a later format", rewritten([](Bytes& b) { ++b[8]; }), "another format"},
        {"a flipped bit", rewritten([](Bytes& b) { b[b.size() / 2] ^= 0x10; }), "checksum"},
        {"cut short", rewritten([](Bytes& b) { b.resize(b.size() - 7); }), "checksum"},
        {"a tile shorter than its header", storing(x, z, hash, Bytes(10, 0)),
         "shorter than its header"},
        {"a tile of another Detour",
         storing(x, z, hash, withHeader(kVersion, [](int v) { return v + 1; })), "another format"},
        {"a tile under another place", storing(x + 1, z, hash, tile), "another place"},
        {"a tile whose counts overrun it",
         storing(x, z, hash, withHeader(kVertices, [](int v) { return v + 40; })),
         "does not match its counts"},
        {"a tile whose counts are negative",
         storing(x, z, hash, withHeader(kPolygons, [](int) { return -1; })), "impossible counts"},
        {"a polygon with a vertex the tile lacks", storing(x, z, hash, strayVertex),
         "vertex outside"},
        {"a tile whose detail is not its polygons'",
         storing(x, z, hash, withHeader(kLinkBase, [&](int) { return polygons + 5; })), "detail"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.damage();
        // Doing the damage may itself use a store, so the log is cleared to leave only what the
        // build says.
        log.Clear();
        const NavMeshBuildStats stats = BuildWithStore();
        const auto warnings = log.Texts(LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(file.string()), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.said), std::string::npos) << warnings[0];
        // One fault discards the whole file: even tiles the damage did not touch are built again.
        EXPECT_EQ(stats.tilesStored, 0);
        EXPECT_EQ(stats.tilesRebuilt, stats.tiles);
        EXPECT_EQ(Take(), expected);
        // Written anew, sound.
        log.Clear();
        // Loads the rewritten file with a clean log, so a warning after this can only come from
        // the new file.
        EXPECT_EQ(StoredTiles(), static_cast<std::size_t>(stats.tiles));
        EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
    }
}

TEST_F(NavMeshTileStoreTest, AFileThatCannotBeWrittenIsNamedAndTheBuildStands) {
    // The parent folder does not exist, so the save fails while the build before it succeeds. The
    // failure is expected as a single Info line, not as a warning.
    file = scratch.Path() / "missing folder" / "level.navtiles";
    const NavMeshBuildStats stats = BuildWithStore();
    EXPECT_EQ(stats.tilesRebuilt, stats.tiles);
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
    const auto lines = log.Texts(LogLevel::Info);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("not written"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];
    EXPECT_EQ(Take(), FromNothing());
}

}  // namespace
}  // namespace NavigationTests
