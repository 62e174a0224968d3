// A tile that Recast cannot build is named, with the stage that failed, in
// the log and in the build stats; the build says it failed, keeps every other
// tile, and tries the failed one again next time. Recast fails a stage when
// an allocation fails: the build's memory is replaced by one that refuses a
// chosen allocation, each in turn, so that every stage that takes working
// memory fails once. Recast checks only its large allocations (its objects,
// and the arrays of a cell each it works in) and trusts the small ones to
// succeed: so only working arrays of a few kilobytes are refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "platform/navigation/NavMeshBuildMemory.hpp"
#include "platform/navigation/NavigationFixture.hpp"

namespace NavigationTests {
namespace {

// Refuses the large working allocation numbered `refuse` (counting from 0),
// once.
struct RefusingAllocator {
    static constexpr std::size_t kLarge = 8192;
    static inline int count = 0;
    static inline int refuse = -1;

    static void* Alloc(std::size_t size, bool temporary) {
        if (temporary && size >= kLarge && count++ == refuse) return nullptr;
        return std::malloc(size);
    }
    static void Free(void* p) { std::free(p); }
};

class NavMeshTileFailureTest : public NavigationTest {
protected:
    void SetUp() override {
        NavigationTest::SetUp();
        // Allocations are counted in the order one thread makes them.
        threads = NavMeshSurface::BuildThreads();
        NavMeshSurface::SetBuildThreads(1);
        SetNavMeshBuildMemory(&RefusingAllocator::Alloc, &RefusingAllocator::Free);
    }
    void TearDown() override {
        SetNavMeshBuildMemory(nullptr, nullptr);
        NavMeshSurface::SetBuildThreads(threads);
        NavigationTest::TearDown();
    }
    int threads = 1;
    // A floor with a wall on it, across the two tiles x = 0 and x = 1 of row 0
    // of a surface with tiles of 96 cells.
    void TwoTileLevel() {
        const float tile = 96 * 0.2f;
        Floor(tile * 2 - 1, tile - 1, {tile, 0, tile / 2});
        WallAcross(tile / 2, 4, tile / 2);
    }
    // Builds with the allocation numbered `refuse` made to fail.
    bool BuildRefusing(NavMeshSurface& surface, int refuse) {
        RefusingAllocator::count = 0;
        RefusingAllocator::refuse = refuse;
        const bool built = surface.BuildNavMesh();
        RefusingAllocator::refuse = -1;
        return built;
    }
};

TEST_F(NavMeshTileFailureTest, EveryStageThatFailsIsNamedWithItsTileAndTheOtherTileStays) {
    TwoTileLevel();
    NavMeshSurface* surface = Surface();
    surface->tileSize = 96;
    ASSERT_TRUE(BuildRefusing(*surface, -1));
    const int allocations = RefusingAllocator::count;
    const int polygons = surface->LastBuildStats().polygons;
    ASSERT_EQ(surface->LastBuildStats().tilesWithPolygons, 2);
    // A short walk inside each tile.
    const Vector3 walks[2][2] = {{{1, 0, 1.5f}, {1, 0, 2.5f}}, {{22, 0, 2}, {34, 0, 15}}};

    std::set<std::string> stages;
    ASSERT_GT(allocations, 0);
    for (int refuse = 0; refuse < allocations; ++refuse) {
        SCOPED_TRACE("allocation " + std::to_string(refuse) + " refused");
        surface->RemoveData();
        log.Clear();
        const bool built = BuildRefusing(*surface, refuse);
        const NavMeshBuildStats& stats = surface->LastBuildStats();
        if (stats.failures.empty()) {
            // Some allocations Recast can do without.
            EXPECT_TRUE(built);
            continue;
        }
        EXPECT_FALSE(built);
        EXPECT_FALSE(stats.succeeded);
        ASSERT_EQ(stats.failures.size(), 1u);
        const NavMeshTileFailure failure = stats.failures[0];  // the retry resets the stats
        ASSERT_TRUE(failure.tileX == 0 || failure.tileX == 1);
        EXPECT_EQ(failure.tileZ, 0);
        stages.insert(failure.stage);
        // Recast's own message goes with it.
        EXPECT_NE(failure.detail.find("Out of memory"), std::string::npos) << failure.detail;
        const auto errors = log.Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        const std::string named = "tile (" + std::to_string(failure.tileX) + ", 0) failed at the " +
                                  failure.stage + " stage";
        EXPECT_NE(errors[0].find(named), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(surface->gameObject().Name()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(failure.detail), std::string::npos) << errors[0];
        // The other tile is in the mesh, the failed one is not.
        EXPECT_EQ(stats.tilesWithPolygons, 1);
        const auto* other = walks[1 - failure.tileX];
        EXPECT_EQ(PathOn(*surface, other[0], other[1]).status, NavMeshPathStatus::PathComplete);
        const auto* failed = walks[failure.tileX];
        EXPECT_EQ(PathOn(*surface, failed[0], failed[1]).status, NavMeshPathStatus::PathInvalid);

        // Tried again in the next build, which then equals a sound one.
        ASSERT_TRUE(surface->BuildNavMesh());
        EXPECT_EQ(surface->LastBuildStats().tilesRebuilt, 1);
        EXPECT_EQ(surface->LastBuildStats().polygons, polygons);
        // Refusals past the detail mesh's first array fall on allocations
        // Recast does not check.
        if (failure.stage == "detail mesh") break;
    }
    for (const char* stage :
         {"erode", "distance field", "regions", "contours", "polygon mesh", "detail mesh"})
        EXPECT_EQ(stages.count(stage), 1u) << stage;
}

TEST_F(NavMeshTileFailureTest, ATileThatFailsWhenBuiltAheadIsLeftToTheBuildThatReportsIt) {
    TwoTileLevel();
    NavMeshSurface* surface = Surface();
    surface->tileSize = 96;
    // The first refusal that fails a tile.
    int refuse = 0;
    while (BuildRefusing(*surface, refuse)) {
        ASSERT_LT(refuse, 100) << "no refusal fails a tile";
        surface->RemoveData();
        ++refuse;
    }
    surface->RemoveData();
    log.Clear();

    RefusingAllocator::count = 0;
    RefusingAllocator::refuse = refuse;
    const NavMeshSurface::TilesAhead ahead = surface->BuildTilesAhead(2);
    RefusingAllocator::refuse = -1;
    EXPECT_EQ(ahead.built, 2);
    EXPECT_EQ(ahead.left, 0);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << "the build reports failures";
    // Not tried again ahead, so a caller waiting for nothing left ends.
    EXPECT_EQ(surface->BuildTilesAhead(2).built, 0);

    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_EQ(surface->LastBuildStats().tilesRebuilt, 1) << "the tile that failed";
    EXPECT_EQ(surface->LastBuildStats().tilesReused, 1);
    EXPECT_EQ(surface->LastBuildStats().tilesWithPolygons, 2);
}

}  // namespace
}  // namespace NavigationTests
