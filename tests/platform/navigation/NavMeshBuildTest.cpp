// What a build collects and when: links and pieces count from the next build
// on, incremental builds equal builds from nothing, only touched tiles are
// rebuilt, and tiles come from earlier builds or other surfaces only where
// their input is the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>

#include "platform/navigation/NavMeshDebugDraw.hpp"
#include "platform/navigation/NavMeshPiece.hpp"
#include "platform/navigation/NavMeshSurface.hpp"
#include "platform/navigation/NavigationFixture.hpp"
#include "platform/navigation/OffMeshLink.hpp"
#include "platform/render/DebugDraw.hpp"

namespace NavigationTests {
namespace {

using Status = NavMeshPathStatus;

// A link over the wall at z = 0 from (x, 0, -1.2) to (x, 0, 1.2).
OffMeshLink* LinkOverWall(NavigationTest& t, float x = 0) {
    GameObject* o = t.Create("Link");
    o->transform().SetPosition({x, 0, 0});
    auto* link = o->AddComponent<OffMeshLink>();
    // The ends are local to the link's object: with the object at (3, 0, 0) the path is expected
    // to enter at (3, 0, -1.2) and leave at (3, 0, 1.2). At 1.2 m from the wall's middle both ends
    // lie on the mesh, which stops a little over half a metre from z = 0 on each side.
    link->startPoint = {0, 0, -1.2f};
    link->endPoint = {0, 0, 1.2f};
    return link;
}

// Takes one link through inactive object, active object, one way and disabled component, asking
// for the same paths before and after the builds. The wall spans the floor, so without a usable
// link the path can only be partial, and the status alone tells whether the mesh holds the link.
TEST_F(NavigationTest, OffMeshLinkCountsOnlyWhileActiveAndFromTheNextBuild) {
    Floor();
    WallAcross(0);
    OffMeshLink* link = LinkOverWall(*this, 3);
    link->gameObject().SetActive(false);
    NavMeshSurface* surface = Surface();
    ASSERT_TRUE(surface->BuildNavMesh());
    const Vector3 from{3, 0, -5}, to{3, 0, 5};
    EXPECT_EQ(PathOn(*surface, from, to).status, Status::PathPartial);

    link->gameObject().SetActive(true);
    // The scene has changed but the built mesh has not, so the answer must still be the old one.
    EXPECT_EQ(PathOn(*surface, from, to).status, Status::PathPartial) << "before the rebuild";
    ASSERT_TRUE(surface->BuildNavMesh());
    NavMeshPath path = PathOn(*surface, from, to);
    SCOPED_TRACE(Describe(path));
    ASSERT_EQ(path.status, Status::PathComplete);
    ASSERT_EQ(path.offMeshLinks.size(), 1u);
    // startCorner is an index into the path's corners: the link is entered at that corner and left
    // at the next one. The check on at + 1 has to be an ASSERT, as the lines below index both
    // corners.
    const std::size_t at = path.offMeshLinks[0].startCorner;
    ASSERT_LT(at + 1, path.corners.size());
    EXPECT_EQ(path.offMeshLinks[0].link, link);
    EXPECT_LT(Horizontal(path.corners[at], {3, 0, -1.2f}), 0.01f);
    EXPECT_LT(Horizontal(path.corners[at + 1], {3, 0, 1.2f}), 0.01f);
    EXPECT_EQ(surface->LastBuildStats().offMeshLinks, 1);

    // Both ways by default; one way only when asked.
    EXPECT_EQ(PathOn(*surface, to, from).status, Status::PathComplete);
    // One way means from startPoint to endPoint, here towards positive z, so after the rebuild the
    // way from z = -5 still completes and the way back does not.
    link->bidirectional = false;
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_EQ(PathOn(*surface, from, to).status, Status::PathComplete);
    EXPECT_EQ(PathOn(*surface, to, from).status, Status::PathPartial);

    // The component is switched off here while its object stays active, the other way for a link
    // to stop counting. The mesh keeps the link until the next build.
    link->SetEnabled(false);
    EXPECT_EQ(PathOn(*surface, from, to).status, Status::PathComplete) << "before the rebuild";
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_EQ(PathOn(*surface, from, to).status, Status::PathPartial);
}

// The link still has its points at x = 0, z = -1.2 and 1.2, while the child objects stand at x =
// -4, z = -2 and 2. A corner at (-4, 0, -2) therefore shows that the objects take precedence over
// the points.
TEST_F(NavigationTest, OffMeshLinkEndsCanBeChildObjects) {
    Floor();
    WallAcross(0);
    OffMeshLink* link = LinkOverWall(*this);
    GameObject* start = Create("Start", &link->gameObject());
    GameObject* end = Create("End", &link->gameObject());
    start->transform().SetPosition({-4, 0, -2});
    end->transform().SetPosition({-4, 0, 2});
    link->startObject = start;
    link->endObject = end;
    NavMeshSurface* surface = Surface();
    ASSERT_TRUE(surface->BuildNavMesh());
    const NavMeshPath path = PathOn(*surface, {-4, 0, -5}, {-4, 0, 5});
    ASSERT_EQ(path.status, Status::PathComplete);
    ASSERT_EQ(path.offMeshLinks.size(), 1u);
    EXPECT_LT(Horizontal(path.corners[path.offMeshLinks[0].startCorner], {-4, 0, -2}), 0.01f);
}

// Each case builds its level without the piece, adds the piece, rebuilds, then deactivates it and
// rebuilds once more. The path has to be partial at the start and at the end, so a complete path
// in between can only come from the piece.
TEST_F(NavigationTest, PieceChangesTheRouteOnlyFromTheNextBuild) {
    struct Case {
        const char* name;
        std::function<void(NavigationTest&)> level;
        NavMeshPieceShape shape;
        Vector3 center, size;
        int pieceLayer;
        Vector3 from, to;
        Status afterRebuild;
    };
    const Case cases[] = {
        // Two floors 2 m apart, bridged by a flat box whose top is the floor's.
        {"bridge over a gap",
         [](NavigationTest& t) {
             // The floors cover x = -10 to -1 and x = 1 to 10. The 4 m bridge reaches from -2 to
             // 2, so it overlaps each floor by 1 m. The overlap matters because the mesh stops
             // about a radius short of a floor's open edge, and the bridge has to cover that strip
             // too.
             t.Floor(9, 10, {-5.5f, 0, 0});
             t.Floor(9, 10, {5.5f, 0, 0});
         },
         NavMeshPieceShape::Box,
         {0, -0.5f, 0},
         {4, 1, 2.5f},
         0,
         {-5, 0, 0},
         {5, 0, 0},
         Status::PathComplete},
        // A platform 0.8 m high, twice the climb, reached up a 3 m ramp.
        {"ramp onto a platform",
         [](NavigationTest& t) {
             t.Floor();
             // The platform's top is at y = 0.8 and its front face at z = 3. The ramp piece covers
             // z = 0 to 3 and y = 0 to 0.8, so its high end meets that face at the height of the
             // top.
             t.Box("Platform", {0, 0.4f, 5}, {6, 0.8f, 4});
         },
         NavMeshPieceShape::Ramp,
         {0, 0.4f, 1.5f},
         {2, 0.8f, 3},
         0,
         {0, 0, -5},
         {0, 0.8f, 5},
         Status::PathComplete},
        {"bridge on a layer the surface does not collect",
         [](NavigationTest& t) {
             t.Floor(9, 10, {-5.5f, 0, 0});
             t.Floor(9, 10, {5.5f, 0, 0});
         },
         NavMeshPieceShape::Box,
         {0, -0.5f, 0},
         {4, 1, 2.5f},
         9,
         {-5, 0, 0},
         {5, 0, 0},
         Status::PathPartial},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshEngine();
        c.level(*this);
        NavMeshSurface* surface = Surface();
        // Only layer 0 is collected. The last case repeats the first one's bridge on layer 9, so
        // the layer is the only thing that can make its result differ.
        surface->layerMask = 1u << 0;
        ASSERT_TRUE(surface->BuildNavMesh());
        // Were the path already complete here, the checks after the rebuild would say nothing
        // about the piece.
        ASSERT_EQ(PathOn(*surface, c.from, c.to).status, Status::PathPartial);

        GameObject* o = Create("Piece");
        o->SetLayer(c.pieceLayer);
        auto* piece = o->AddComponent<NavMeshPiece>();
        piece->shape = c.shape;
        piece->center = c.center;
        piece->size = c.size;
        EXPECT_EQ(PathOn(*surface, c.from, c.to).status, Status::PathPartial)
            << "before the rebuild";
        ASSERT_TRUE(surface->BuildNavMesh());
        const NavMeshPath path = PathOn(*surface, c.from, c.to);
        SCOPED_TRACE(Describe(path));
        EXPECT_EQ(path.status, c.afterRebuild);
        if (c.afterRebuild == Status::PathComplete) {
            // The status is not enough for the ramp: the last corner must also be at the end's
            // height, 0.8 on the platform, within 0.15. A path that stayed on the floor would end
            // at about 0.
            EXPECT_NEAR(path.corners.back().y, c.to.y, 0.15f);
        }

        // Taking the piece away must give back the mesh without it, so nothing of it may linger
        // from the build before.
        o->SetActive(false);
        ASSERT_TRUE(surface->BuildNavMesh());
        EXPECT_EQ(PathOn(*surface, c.from, c.to).status, Status::PathPartial);
    }
}

TEST_F(NavigationTest, CollectsActiveEnabledSolidCollidersOnItsLayers) {
    // A blocker on the straight line between two points: the path bends
    // round it when it is collected, and runs straight when not.
    struct Case {
        const char* name;
        std::function<void(GameObject&)> make;
        bool blocks;
    };
    const Case cases[] = {
        {"box",
         [](GameObject& o) {
             o.AddComponent<BoxCollider>()->size = {2, 2, 2};
         },
         true},
        {"standing capsule", [](GameObject& o) { o.AddComponent<CapsuleCollider>()->radius = 1; },
         true},
        {"lying capsule",
         [](GameObject& o) {
             // The capsule lies along x and is 6 long. The object stands at y = 1, and the
             // centre's offset of -0.5 brings the axis down to 0.5 above the floor, where it is in
             // the way of an agent.
             auto* c = o.AddComponent<CapsuleCollider>();
             c->direction = 0;
             c->height = 6;
             c->center = {0, -0.5f, 0};
         },
         true},
        {"sphere", [](GameObject& o) { o.AddComponent<SphereCollider>()->radius = 1; }, true},
        {"box scaled by its object",
         [](GameObject& o) {
             // Size and scale multiply to a box of 3 x 2 x 0.5 m. Standing at y = 1 it reaches
             // from the floor to y = 2, as the unscaled box of the first case does.
             o.AddComponent<BoxCollider>()->size = {1, 1, 1};
             o.transform().SetLocalScale({3, 2, 0.5f});
         },
         true},
        {"step lower than the climb",
         [](GameObject& o) {
             // The object is lowered to y = 0.15, so the box rests on the floor with its top at
             // 0.3, under the climb of 0.4. It is collected like any solid box, but the path runs
             // over it and stays straight.
             o.AddComponent<BoxCollider>()->size = {2, 0.3f, 2};
             o.transform().SetPosition({0, 0.15f, 0});
         },
         false},
        {"trigger", [](GameObject& o) { o.AddComponent<BoxCollider>()->isTrigger = true; }, false},
        {"disabled collider",
         [](GameObject& o) { o.AddComponent<BoxCollider>()->SetEnabled(false); }, false},
        {"inactive object",
         [](GameObject& o) {
             // The same box that blocks in the first case, so only the inactive object can be the
             // reason that the path stays straight.
             o.AddComponent<BoxCollider>()->size = {2, 2, 2};
             o.SetActive(false);
         },
         false},
        {"layer outside the mask",
         [](GameObject& o) {
             o.AddComponent<BoxCollider>()->size = {2, 2, 2};
             o.SetLayer(9);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshEngine();
        Floor();
        GameObject* blocker = Create("Blocker");
        // The position is set before the case's function runs, so that a case can replace it, as
        // the low step does.
        blocker->transform().SetPosition({0, 1, 0});
        c.make(*blocker);
        NavMeshSurface* surface = Surface();
        // Every layer but 9, which the last case puts its blocker on.
        surface->layerMask = ~(1u << 9);
        ASSERT_TRUE(surface->BuildNavMesh());
        const NavMeshPath path = PathOn(*surface, {0, 0, -5}, {0, 0, 5});
        SCOPED_TRACE(Describe(path));
        EXPECT_EQ(path.status, Status::PathComplete);
        // Both ends have x = 0, so a straight path has no corner away from it and the bend stays
        // 0. Going round a blocker of half width 1 takes a corner more than 1 m out, and 0.1 tells
        // the two apart with plenty of room.
        float bend = 0;
        for (const Vector3& corner : path.corners) bend = std::max(bend, std::abs(corner.x));
        EXPECT_EQ(bend > 0.1f, c.blocks);
    }
}

// A level with something in most tiles, and queries crossing all of it.
class IncrementalBuildTest : public NavigationTest {
public:
    // Some tests call this again to get a fresh level. The crates are appended, so those tests
    // must clear the list and reset the engine first, or the list would begin with crates of the
    // old level. The link, ramp and surface pointers are simply overwritten.
    void SetUp() override {
        NavigationTest::SetUp();
        Floor(24, 24);
        WallAcross(0, 14, -3);
        WallAcross(6, 10, 5);
        for (int i = 0; i < 6; ++i)
            crates.push_back(Box("Crate", {-8 + 3.1f * i, 0.5f, -5 + 1.7f * i}, {1, 1, 1}));
        link = LinkOverWall(*this, -6);
        ramp = Create("Ramp");
        // At y = 0.2 with a height of 0.4 the ramp starts on the floor. It is left inactive, so
        // that a test can bring it in as a change by activating it.
        ramp->transform().SetPosition({8, 0.2f, 0});
        auto* piece = ramp->AddComponent<NavMeshPiece>();
        piece->shape = NavMeshPieceShape::Ramp;
        piece->size = {1.5f, 0.4f, 2};
        ramp->SetActive(false);
        surface = Surface();
    }

    // What a surface answers at one moment, copied out, so that it can be compared after the
    // surface has been rebuilt or its data removed.
    struct Snapshot {
        std::vector<std::vector<Vector3>> corners;
        std::vector<Status> statuses;
        std::vector<std::tuple<Vector3, Vector3, bool>> edges;
    };
    // The ramp comes, a crate crosses a tile edge and the link goes: a few
    // tiles to build again.
    void ChangeSeveralTiles() {
        ramp->SetActive(true);
        crates[1]->transform().Translate({2.3f, 0, 1.1f});
        link->gameObject().SetActive(false);
    }
    // The same polygons, and the same paths between a set of places.
    static void ExpectSameMesh(const Snapshot& a, const Snapshot& b) {
        // Vectors compare element by element, so the edges must also come in the same order. A
        // mesh with the same polygons listed differently would fail.
        EXPECT_EQ(a.edges, b.edges);
        EXPECT_EQ(a.corners, b.corners);
        EXPECT_EQ(a.statuses, b.statuses);
    }
    // Reads the given surface, or the fixture's own when none is given. The eight places make 64
    // ordered pairs, both directions and each place to itself included, always in the same order,
    // so that entries of two snapshots correspond.
    Snapshot Take(const NavMeshSurface* on = nullptr) const {
        const NavMeshSurface& of = on ? *on : *surface;
        Snapshot s;
        const Vector3 ends[] = {{-10, 0, -10}, {10, 0, 10}, {-10, 0, 10}, {10, 0, -10},
                                {0, 0, -3},    {2, 0, 8},   {-6, 0, 4},   {9, 0, 2}};
        for (const Vector3& a : ends)
            for (const Vector3& b : ends) {
                const NavMeshPath p = PathOn(of, a, b);
                s.corners.push_back(p.corners);
                s.statuses.push_back(p.status);
            }
        for (const NavMeshEdge& e : of.PolygonEdges())
            s.edges.emplace_back(e.from, e.to, e.boundary);
        return s;
    }

    std::vector<GameObject*> crates;
    OffMeshLink* link = nullptr;
    GameObject* ramp = nullptr;
    NavMeshSurface* surface = nullptr;
};

TEST_F(IncrementalBuildTest, GivesExactlyTheMeshAndPathsOfABuildFromNothing) {
    struct Change {
        const char* name;
        std::function<void(IncrementalBuildTest&)> apply;
    };
    const Change changes[] = {
        {"a crate moves across a tile edge",
         [](IncrementalBuildTest& t) {
             t.crates[1]->transform().Translate({2.3f, 0, 1.1f});
         }},
        {"a crate turns",
         [](IncrementalBuildTest& t) {
             t.crates[2]->transform().SetEulerAngles({0, 30, 0});
         }},
        {"a crate disappears", [](IncrementalBuildTest& t) { t.crates[3]->SetActive(false); }},
        {"a crate appears",
         [](IncrementalBuildTest& t) {
             t.Box("New crate", {3, 0.5f, -8}, {1.5f, 1, 1});
         }},
        {"a collider is switched off",
         [](IncrementalBuildTest& t) {
             t.crates[4]->GetComponent<BoxCollider>()->SetEnabled(false);
         }},
        {"the link goes", [](IncrementalBuildTest& t) { t.link->gameObject().SetActive(false); }},
        {"the piece comes", [](IncrementalBuildTest& t) { t.ramp->SetActive(true); }},
    };
    // The changes pile up: the level is not reset between them, so each is applied on top of the
    // earlier ones. The build at the top of the loop gives the incremental build its starting
    // point.
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        ASSERT_TRUE(surface->BuildNavMesh());
        change.apply(*this);
        ASSERT_TRUE(surface->BuildNavMesh());
        // A copy, because the build from nothing below replaces the surface's statistics and the
        // polygon counts are compared after it.
        const NavMeshBuildStats incremental = surface->LastBuildStats();
        // Both counts must be above zero: no rebuilt tile would mean the change went unnoticed,
        // and no reused tile that the build was not incremental and the comparison below proved
        // nothing.
        EXPECT_GT(incremental.tilesRebuilt, 0);
        EXPECT_GT(incremental.tilesReused, 0);
        const Snapshot afterIncremental = Take();

        // Removing the data drops the kept tiles as well, which the reuse count of 0 confirms.
        // Without this the second build would take the tiles it is meant to check.
        surface->RemoveData();
        ASSERT_TRUE(surface->BuildNavMesh());
        EXPECT_EQ(surface->LastBuildStats().tilesReused, 0);
        EXPECT_EQ(surface->LastBuildStats().polygons, incremental.polygons);
        const Snapshot afterFull = Take();
        ExpectSameMesh(afterFull, afterIncremental);
    }
}

TEST_F(IncrementalBuildTest, InputSwitchedBackFindsItsTilesStillBuilt) {
    ASSERT_TRUE(surface->BuildNavMesh());
    const Snapshot before = Take();
    const int tiles = surface->LastBuildStats().tiles;
    ramp->SetActive(true);
    crates[2]->transform().Translate({0.7f, 0, 0});
    ASSERT_TRUE(surface->BuildNavMesh());
    ASSERT_GT(surface->LastBuildStats().tilesRebuilt, 0);

    ramp->SetActive(false);
    crates[2]->transform().Translate({-0.7f, 0, 0});
    ASSERT_TRUE(surface->BuildNavMesh());
    // The tiles with the ramp and the moved crate had replaced the first ones in the mesh. That
    // none is rebuilt shows that replaced tiles are kept and found again by their input.
    EXPECT_EQ(surface->LastBuildStats().tilesRebuilt, 0);
    EXPECT_EQ(surface->LastBuildStats().tilesReused, tiles);
    const Snapshot after = Take();
    ExpectSameMesh(after, before);
}

TEST_F(IncrementalBuildTest, ASurfaceTakesTheTilesItSharesWithAnotherAndGivesTheSameMesh) {
    // The ramp is on a layer only the first surface collects, as a level's
    // ladder ways are; the second is built after it, as at a level's start.
    constexpr int kRampLayer = 9;
    ramp->SetLayer(kRampLayer);
    ramp->SetActive(true);
    NavMeshSurface* withoutRamp = Surface("NavMesh without the ramp");
    withoutRamp->layerMask = ~(1u << kRampLayer);
    // The order matters: the first surface must have its tiles before the second builds, or there
    // would be nothing to take.
    ASSERT_TRUE(surface->BuildNavMesh());
    ASSERT_TRUE(withoutRamp->BuildNavMesh());
    const NavMeshBuildStats shared = withoutRamp->LastBuildStats();
    EXPECT_GT(shared.tilesShared, 0);
    EXPECT_GT(shared.tilesRebuilt, 0) << "the tiles round the ramp differ";
    // This is the second surface's first build, so it has no tiles of its own to reuse, and each
    // tile is either shared or rebuilt.
    EXPECT_EQ(shared.tilesShared + shared.tilesRebuilt, shared.tiles);
    const Snapshot afterSharing = Take(withoutRamp);

    // A change both surfaces see: the second surface takes the first's new tiles.
    crates[1]->transform().Translate({2.3f, 0, 1.1f});
    ASSERT_TRUE(surface->BuildNavMesh());
    ASSERT_TRUE(withoutRamp->BuildNavMesh());
    EXPECT_GT(withoutRamp->LastBuildStats().tilesShared, 0);
    const Snapshot afterChange = Take(withoutRamp);

    // The same surface built from nothing, each time, with nothing to take.
    surface->RemoveData();
    // The crate goes back to where it stood for the first snapshot, so that this build has the
    // input of afterSharing. The other surface has no data by now, so nothing can be shared.
    crates[1]->transform().Translate({-2.3f, 0, -1.1f});
    withoutRamp->RemoveData();
    ASSERT_TRUE(withoutRamp->BuildNavMesh());
    EXPECT_EQ(withoutRamp->LastBuildStats().tilesShared, 0);
    EXPECT_EQ(withoutRamp->LastBuildStats().polygons, shared.polygons);
    const Snapshot fromNothing = Take(withoutRamp);
    ExpectSameMesh(fromNothing, afterSharing);

    // Forward again, to the input of afterChange. The data is removed once more so that this mesh
    // too is built from nothing.
    crates[1]->transform().Translate({2.3f, 0, 1.1f});
    withoutRamp->RemoveData();
    ASSERT_TRUE(withoutRamp->BuildNavMesh());
    const Snapshot changedFromNothing = Take(withoutRamp);
    ExpectSameMesh(changedFromNothing, afterChange);
}

TEST_F(IncrementalBuildTest, TilesBuiltAheadLeaveTheMeshAloneUntilTheBuildTakesThem) {
    ASSERT_TRUE(surface->BuildNavMesh());
    const Snapshot before = Take();
    const int tiles = surface->LastBuildStats().tiles;
    ChangeSeveralTiles();

    // A limit of 0 builds nothing and only reports how many tiles the changed scene needs.
    const NavMeshSurface::TilesAhead needed = surface->BuildTilesAhead(0);
    EXPECT_EQ(needed.built, 0);
    ASSERT_GT(needed.left, 2) << "the changes should need a few tiles";
    int left = needed.left;
    while (left > 0) {
        const NavMeshSurface::TilesAhead ahead = surface->BuildTilesAhead(2);
        // Each call builds up to its limit: with 5 tiles left the calls build 2, 2 and 1. Being an
        // ASSERT it also ends the test if a call builds nothing, where the loop would otherwise
        // never finish.
        ASSERT_EQ(ahead.built, std::min(2, left));
        EXPECT_EQ(ahead.left, left - ahead.built);
        left = ahead.left;
        const Snapshot meanwhile = Take();
        EXPECT_EQ(meanwhile.edges, before.edges) << "the mesh changes only in a build";
        EXPECT_EQ(meanwhile.corners, before.corners);
    }
    EXPECT_EQ(surface->BuildTilesAhead(5).built, 0);

    ASSERT_TRUE(surface->BuildNavMesh());
    // Tiles built ahead count as reused, so the build itself has nothing left to rasterise.
    EXPECT_EQ(surface->LastBuildStats().tilesRebuilt, 0);
    EXPECT_EQ(surface->LastBuildStats().tilesReused, tiles);
    const Snapshot ahead = Take();
    surface->RemoveData();
    ASSERT_TRUE(surface->BuildNavMesh());
    const Snapshot fromNothing = Take();
    ExpectSameMesh(ahead, fromNothing);
}

TEST_F(IncrementalBuildTest, TilesBuiltAheadForAChangeUndoneKeepTheMeshsOwn) {
    ASSERT_TRUE(surface->BuildNavMesh());
    const Snapshot before = Take();
    const int tiles = surface->LastBuildStats().tiles;
    crates[2]->transform().Translate({0.7f, 0, 0});
    // The limit is far above what one crate needs, so all the tiles for its new place are built.
    ASSERT_GT(surface->BuildTilesAhead(100).built, 0);
    crates[2]->transform().Translate({-0.7f, 0, 0});
    // With the crate back, the tiles of the mesh match the scene again. Those built ahead must not
    // have pushed them out, or some would be left to build.
    EXPECT_EQ(surface->BuildTilesAhead(0).left, 0);
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_EQ(surface->LastBuildStats().tilesRebuilt, 0);
    EXPECT_EQ(surface->LastBuildStats().tilesReused, tiles);
    const Snapshot after = Take();
    EXPECT_EQ(after.edges, before.edges);
    EXPECT_EQ(after.corners, before.corners);

    // And the tiles built ahead are still there for the change made again.
    crates[2]->transform().Translate({0.7f, 0, 0});
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_EQ(surface->LastBuildStats().tilesRebuilt, 0);
}

TEST_F(IncrementalBuildTest, TilesStartedAheadGiveTheMeshOfABuildFromNothing) {
    // With one thread the tiles wait for the caller; a crate moved after the
    // start makes some of them stale, and the build rasterises those again.
    struct Case {
        int threads;
        bool moveAfterStart;
    };
    // The thread count is shared by all surfaces, so it is remembered here and put back after the
    // loop for the tests that follow.
    const int threads = NavMeshSurface::BuildThreads();
    for (const Case c : {Case{1, false}, Case{2, false}, Case{4, false}, Case{4, true}}) {
        SCOPED_TRACE(::testing::Message()
                     << c.threads << " threads, moved after start " << c.moveAfterStart);
        NavMeshSurface::SetBuildThreads(c.threads);
        // The crates belong to the level that is about to go, and SetUp appends to the list, so it
        // is emptied first.
        crates.clear();
        engine.reset();
        SetUp();  // a fresh level each time
        ASSERT_TRUE(surface->BuildNavMesh());
        const Snapshot before = Take();
        const int tiles = surface->LastBuildStats().tiles;
        ChangeSeveralTiles();

        const int started = surface->StartTilesAhead();
        ASSERT_GT(started, 2) << "the changes should need a few tiles";
        // Waiting for only half leaves the rest possibly still in work, so the snapshot and the
        // build below run while tiles may be unfinished.
        surface->AwaitTilesAhead(started / 2);
        const Snapshot meanwhile = Take();
        EXPECT_EQ(meanwhile.edges, before.edges) << "the mesh changes only in a build";
        EXPECT_EQ(meanwhile.corners, before.corners);
        if (c.moveAfterStart) crates[4]->transform().Translate({0, 0, 2.5f});

        ASSERT_TRUE(surface->BuildNavMesh());
        const NavMeshBuildStats built = surface->LastBuildStats();
        if (c.moveAfterStart) {
            // Some tiles are stale and have to be built again, but fewer than were started: those
            // the moved crate does not touch are still taken.
            EXPECT_GT(built.tilesRebuilt, 0);
            EXPECT_LT(built.tilesRebuilt, started);
        } else {
            EXPECT_EQ(built.tilesRebuilt, 0);
            EXPECT_EQ(built.tilesReused, tiles);
        }
        const Snapshot ahead = Take();
        surface->RemoveData();
        ASSERT_TRUE(surface->BuildNavMesh());
        const Snapshot fromNothing = Take();
        ExpectSameMesh(ahead, fromNothing);
    }
    NavMeshSurface::SetBuildThreads(threads);
}

TEST_F(IncrementalBuildTest, TilesStartedAheadMayBeLeftUnfinished) {
    ASSERT_TRUE(surface->BuildNavMesh());
    const Snapshot before = Take();
    EXPECT_EQ(surface->StartTilesAhead(), 0) << "nothing changed";
    // Nothing has been started, so this must return at once and not wait for 100 tiles that will
    // never come. The later wait for started + 10 checks the same with some tiles in work.
    surface->AwaitTilesAhead(100);

    ramp->SetActive(true);
    crates[2]->transform().Translate({0.7f, 0, 0});
    const int started = surface->StartTilesAhead();
    ASSERT_GT(started, 0);
    // Started again for the same scene: the first start's tiles are cached
    // by then, so nothing is left to start.
    EXPECT_EQ(surface->StartTilesAhead(), 0);
    surface->AwaitTilesAhead(started + 10);
    // Dropped while its tiles are being built: they are waited for, not
    // left writing into a mesh that is gone.
    crates[3]->transform().Translate({0, 0, 1.5f});
    ASSERT_GT(surface->StartTilesAhead(), 0);
    surface->RemoveData();
    EXPECT_FALSE(surface->HasData());

    // All three changes are undone, which makes the scene that of the first snapshot. The build
    // has to give the same mesh even though the data was removed while tiles were in work.
    ramp->SetActive(false);
    crates[2]->transform().Translate({-0.7f, 0, 0});
    crates[3]->transform().Translate({0, 0, -1.5f});
    ASSERT_TRUE(surface->BuildNavMesh());
    const Snapshot after = Take();
    EXPECT_EQ(after.edges, before.edges);
    EXPECT_EQ(after.corners, before.corners);
    // And a surface destroyed with tiles on the workers.
    crates[0]->transform().Translate({0, 0, 1.5f});
    ASSERT_GT(surface->StartTilesAhead(), 0);
    DestroyImmediate(&surface->gameObject());
}

TEST_F(IncrementalBuildTest, SurfacesStartedAheadTogetherShareTheWorkersAndKeepTheirOwnTiles) {
    // Three surfaces of different agent sizes have their tiles on the
    // workers at once, one is dropped and one destroyed meanwhile: the one
    // left takes its own tiles and gives the mesh of a build from nothing.
    const int threads = NavMeshSurface::BuildThreads();
    for (const int count : {2, 8}) {
        SCOPED_TRACE(::testing::Message() << count << " threads");
        NavMeshSurface::SetBuildThreads(count);
        crates.clear();
        engine.reset();
        SetUp();
        NavMeshSurface* wide = Surface("NavMesh for wide agents");
        // With a different radius the same scene gives different tiles, so a mix-up between
        // surfaces on the shared workers would show in the mesh.
        wide->agentRadius = 0.9f;
        NavMeshSurface* narrow = Surface("NavMesh for narrow agents");
        narrow->agentRadius = 0.3f;
        for (NavMeshSurface* s : {surface, wide, narrow}) ASSERT_TRUE(s->BuildNavMesh());
        ChangeSeveralTiles();
        // All three start before any is dropped or waited for, so that their tiles can be on the
        // workers together.
        for (NavMeshSurface* s : {surface, wide, narrow}) ASSERT_GT(s->StartTilesAhead(), 2);
        wide->RemoveData();
        DestroyImmediate(&narrow->gameObject());

        ASSERT_TRUE(surface->BuildNavMesh());
        // None of the remaining surface's tiles may be lost along with those of the two that went.
        EXPECT_EQ(surface->LastBuildStats().tilesRebuilt, 0);
        const Snapshot ahead = Take();
        surface->RemoveData();
        ASSERT_TRUE(surface->BuildNavMesh());
        ExpectSameMesh(ahead, Take());
    }
    NavMeshSurface::SetBuildThreads(threads);
}

TEST_F(IncrementalBuildTest, ThreadsBuildTheSameMeshAsOne) {
    ramp->SetActive(true);
    const int threads = NavMeshSurface::BuildThreads();
    // One thread gives the reference that the other counts are measured against.
    NavMeshSurface::SetBuildThreads(1);
    ASSERT_TRUE(surface->BuildNavMesh());
    const NavMeshBuildStats serialStats = surface->LastBuildStats();
    const Snapshot serial = Take();
    for (const int count : {2, 3, 8}) {
        SCOPED_TRACE(count);
        NavMeshSurface::SetBuildThreads(count);
        // Without this the second build would reuse every tile and the threads would have nothing
        // to do.
        surface->RemoveData();
        ASSERT_TRUE(surface->BuildNavMesh());
        EXPECT_EQ(surface->LastBuildStats().tilesRebuilt, serialStats.tilesRebuilt);
        EXPECT_EQ(surface->LastBuildStats().polygons, serialStats.polygons);
        const Snapshot parallel = Take();
        ExpectSameMesh(parallel, serial);
    }
    NavMeshSurface::SetBuildThreads(threads);
}

TEST_F(NavigationTest, RebuildRasterisesOnlyTheTilesAroundAChange) {
    // Tiles are 32 cells of 0.2 m = 6.4 m on a grid from the world origin; a
    // 20 m floor about the origin covers tiles -2..1 both ways (16 tiles).
    // Each tile also rasterises a 1.2 m border (radius 3 cells + 3).
    struct Case {
        const char* name;
        std::function<void(NavigationTest&, GameObject& crate)> change;
        int rebuilt;
    };
    const Case cases[] = {
        {"nothing changes", [](NavigationTest&, GameObject&) {}, 0},
        {"the crate moves inside its tile",
         [](NavigationTest&, GameObject& c) {
             // The crate now covers x = 3.1 to 4.1 and z = 2.3 to 3.3. Neighbouring tiles see only
             // the outer 1.2 m of tile (0, 0), outside 1.2 to 5.2, so it alone is rebuilt.
             c.transform().SetPosition({3.6f, 0.5f, 2.8f});
         },
         1},
        // Still inside its tile, but within the next tile's border.
        {"the crate moves near a tile edge",
         [](NavigationTest&, GameObject& c) {
             // The crate reaches x = 5.8, past 5.2 where the border of tile (1, 0) begins, so that
             // tile is rebuilt along with (0, 0).
             c.transform().SetPosition({5.3f, 0.5f, 3.2f});
         },
         2},
        {"the crate moves onto a tile edge",
         [](NavigationTest&, GameObject& c) {
             c.transform().SetPosition({6.4f, 0.5f, 3.2f});
         },
         2},
        {"the crate moves onto a tile corner",
         [](NavigationTest&, GameObject& c) {
             // The corner is shared by tiles (0, 0), (1, 0), (0, 1) and (1, 1). The tile the crate
             // left is one of the four, so it adds nothing to the count.
             c.transform().SetPosition({6.4f, 0.5f, 6.4f});
         },
         4},
        {"the crate moves to a far tile",
         [](NavigationTest&, GameObject& c) {
             // One tile for the place it left and one for the new place. The crate covers -9.5 to
             // -8.5 both ways, short of -7.6 where the border of the next tile begins, so only
             // tile (-2, -2) sees it there.
             c.transform().SetPosition({-9, 0.5f, -9});
         },
         2},
        {"the crate goes", [](NavigationTest&, GameObject& c) { c.SetActive(false); }, 1},
        {"a link appears in the crate's tile",
         [](NavigationTest& t, GameObject&) {
             // A link has no collider, yet it is part of a tile's input: the tile that holds both
             // its ends is rebuilt.
             auto* link = t.Create("Link")->AddComponent<OffMeshLink>();
             link->startPoint = {2, 0, 2};
             link->endPoint = {4, 0, 4};
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshEngine();
        Floor();
        GameObject* crate = Box("Crate", {3.2f, 0.5f, 3.2f}, {1, 1, 1});  // inside tile (0, 0)
        NavMeshSurface* surface = Surface();
        ASSERT_TRUE(surface->BuildNavMesh());
        EXPECT_EQ(surface->LastBuildStats().tiles, 16);
        EXPECT_EQ(surface->LastBuildStats().tilesRebuilt, 16);
        c.change(*this, *crate);
        ASSERT_TRUE(surface->BuildNavMesh());
        EXPECT_EQ(surface->LastBuildStats().tiles, 16);
        EXPECT_EQ(surface->LastBuildStats().tilesRebuilt, c.rebuilt);
        EXPECT_EQ(surface->LastBuildStats().tilesReused, 16 - c.rebuilt);
    }
}

TEST_F(NavigationTest, ChangedSettingsRebuildEveryTile) {
    Floor();
    NavMeshSurface* surface = Surface();
    ASSERT_TRUE(surface->BuildNavMesh());
    // The radius affects every tile, so none of the earlier ones may be reused although the scene
    // is the same.
    surface->agentRadius = 0.6f;
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_EQ(surface->LastBuildStats().tilesRebuilt, surface->LastBuildStats().tiles);

    // A cell size of 0 cannot be built with: the build returns false and logs a single error that
    // names the object and its component.
    surface->cellSize = 0;
    EXPECT_FALSE(surface->BuildNavMesh());
    const std::vector<std::string> errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("NavMesh (NavMeshSurface): cannot build"), std::string::npos)
        << errors[0];
}

TEST_F(NavigationTest, EveryBoundaryEdgeOfAPlainFloorIsOnItsOutline) {
    // Tiles are joined: their shared edges are inner edges, and only the
    // floor's outline is a boundary. It lies a radius in from the floor's
    // sides, the radius rounded up to whole cells (0.6 m), give or take a cell.
    Floor();
    NavMeshSurface* surface = Surface();
    ASSERT_TRUE(surface->BuildNavMesh());
    const std::vector<NavMeshEdge> edges = surface->PolygonEdges();
    int boundary = 0;
    for (const NavMeshEdge& e : edges) {
        if (!e.boundary) continue;
        ++boundary;
        // The larger of |x| and |z| is the same all along a square about the origin, corners
        // included, so one number checks all four sides. An edge left between two tiles, such as
        // one at x = 0 and z = 2, would give 2 and fail.
        for (const Vector3& p : {e.from, e.to})
            EXPECT_NEAR(std::max(std::abs(p.x), std::abs(p.z)), 9.3f, 0.25f) << p.x << ", " << p.z;
    }
    EXPECT_GE(boundary, 4);
    // More edges than boundary ones means that inner edges are reported too, and the loop above
    // did skip some.
    EXPECT_GT(edges.size(), static_cast<std::size_t>(boundary));
}

TEST_F(NavigationTest, DebugDrawingDrawsEdgesLinksAndPaths) {
    Floor();
    WallAcross(0);
    LinkOverWall(*this);
    NavMeshSurface* surface = Surface();
    ASSERT_TRUE(surface->BuildNavMesh());
    // The debug lines are shared by everything that draws, so they are cleared before each count,
    // and once more at the end to leave none for other tests.
    DebugDraw::Clear();
    NavMeshDebugColors colors;
    NavMeshDebugDraw::Surface(*surface, colors, 2.0f);
    std::size_t linkLines = 0;
    for (const DebugLine& line : DebugDraw::Lines()) {
        EXPECT_EQ(line.duration, 2.0f);
        if (line.color == colors.link) ++linkLines;
    }
    // One line for each polygon edge and one for the single link.
    EXPECT_EQ(DebugDraw::Lines().size(), surface->PolygonEdges().size() + 1);
    EXPECT_EQ(linkLines, 1u);

    DebugDraw::Clear();
    const NavMeshPath path = PathOn(*surface, {0, 0, -5}, {0, 0, 5});
    NavMeshDebugDraw::Path(path, Colors::Red);
    // A path of n corners is drawn as n - 1 lines, the first of which starts at the first corner.
    ASSERT_EQ(DebugDraw::Lines().size(), path.corners.size() - 1);
    EXPECT_NEAR(DebugDraw::Lines().front().from.x, path.corners[0].x, 1e-5f);
    DebugDraw::Clear();
}

}  // namespace
}  // namespace NavigationTests
