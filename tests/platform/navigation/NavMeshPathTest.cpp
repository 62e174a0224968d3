// Route planning on a built surface: going around walls, ending as near as
// the mesh allows when the end cannot be reached, and the point queries.
#include <gtest/gtest.h>

#include <functional>

#include "platform/navigation/NavMesh.hpp"
#include "platform/navigation/NavMeshSurface.hpp"
#include "platform/navigation/NavigationFixture.hpp"

namespace NavigationTests {
namespace {

using Status = NavMeshPathStatus;

TEST_F(NavigationTest, PathAroundAWallIsCompleteAndKeepsClearOfIt) {
    Floor();
    GameObject* wall = WallAcross(0, 12, -2);  // from x = -8 to x = 4
    NavMeshSurface* surface = Surface();
    ASSERT_TRUE(surface->BuildNavMesh());

    const Vector3 from{0, 0, -5}, to{0, 0, 5};
    const NavMeshPath path = PathOn(*surface, from, to);
    SCOPED_TRACE(Describe(path));
    ASSERT_EQ(path.status, Status::PathComplete);
    ASSERT_GE(path.corners.size(), 4u);  // start, round one end of the wall, end
    EXPECT_LT(Horizontal(path.corners.front(), from), 0.01f);
    EXPECT_LT(Horizontal(path.corners.back(), to), 0.01f);
    // The mesh's edges keep at least the agent's radius less a cell from
    // the wall, and the path hugs them going round.
    const float clearance = ClearanceFromBox(path, wall->transform().Position(), {12, 2, 0.4f});
    EXPECT_GE(clearance, surface->agentRadius - surface->cellSize - 0.01f);
    EXPECT_LE(clearance, surface->agentRadius);
    // Round the nearer end (about 14 m), not the far one (about 20 m).
    EXPECT_LT(path.Length(), 15);
    for (const Vector3& c : path.corners) EXPECT_NEAR(c.y, 0, 0.01f);  // on the floor's top
}

TEST_F(NavigationTest, UnreachableEndsGivePartialPathsToTheNearestReachablePoint) {
    struct Case {
        const char* name;
        std::function<void(NavigationTest&)> level;
        Vector3 to;
        Status status;
        Vector3 end;  // expected last corner, on the ground plane
        float tolerance;
    };
    const Vector3 from{0, 0, -5};
    const Case cases[] = {
        {"free floor",
         [](NavigationTest& t) { t.Floor(); },
         {3, 0, 5},
         Status::PathComplete,
         {3, 0, 5},
         0.01f},
        // The mesh stops between a radius (0.5) and a radius less a cell
        // (0.3) short of the wall's face at z = -0.2.
        {"wall across the whole floor",
         [](NavigationTest& t) {
             t.Floor();
             t.WallAcross(0);
         },
         {0, 0, 5},
         Status::PathPartial,
         {0, 0, -0.6f},
         0.15f},
        {"end beyond the floor's edge",
         [](NavigationTest& t) { t.Floor(); },
         {0, 0, 25},
         Status::PathPartial,
         {0, 0, 9.5f},
         0.25f},
        {"end above the floor, out of reach",
         [](NavigationTest& t) { t.Floor(); },
         {0, 6, 5},
         Status::PathPartial,
         {0, 0, 5},
         0.01f},
        // Wide, so that its front face is nearer to the end than its sides.
        {"end inside a crate",
         [](NavigationTest& t) {
             t.Floor();
             t.Box("Crate", {0, 1, 5}, {4, 2, 2});
         },
         {0, 1, 5},
         Status::PathPartial,
         {0, 0, 3.6f},
         0.15f},
        // Two floors 2 m apart: the end's island is never reached; the path
        // stops at the near floor's edge, facing the end.
        {"end on another island",
         [](NavigationTest& t) {
             t.Floor(20, 9, {0, 0, -5.5f});
             t.Floor(20, 9, {0, 0, 5.5f});
         },
         {2, 0, 5},
         Status::PathPartial,
         {2, 0, -1.5f},
         0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshEngine();
        c.level(*this);
        NavMeshSurface* surface = Surface();
        ASSERT_TRUE(surface->BuildNavMesh());
        const NavMeshPath path = PathOn(*surface, from, c.to);
        SCOPED_TRACE(Describe(path));
        EXPECT_EQ(path.status, c.status);
        ASSERT_FALSE(path.corners.empty());
        EXPECT_NEAR(path.corners.back().x, c.end.x, c.tolerance);
        EXPECT_NEAR(path.corners.back().z, c.end.z, c.tolerance);
        EXPECT_LT(Horizontal(path.corners.front(), from), 0.01f);
    }
}

TEST_F(NavigationTest, StartOffTheMeshOrNoMeshGivesAnInvalidPath) {
    Floor();
    NavMeshSurface* surface = Surface();
    NavMeshPath path;
    path.corners.push_back({1, 2, 3});
    EXPECT_FALSE(surface->CalculatePath({0, 0, 0}, {1, 0, 1}, path)) << "not built yet";
    EXPECT_EQ(path.status, Status::PathInvalid);
    EXPECT_TRUE(path.corners.empty());

    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_FALSE(surface->CalculatePath({40, 0, 40}, {1, 0, 1}, path));
    EXPECT_EQ(path.status, Status::PathInvalid);
    EXPECT_TRUE(path.corners.empty());
    // A start a little above the floor (a character's pivot) is on the mesh.
    EXPECT_TRUE(surface->CalculatePath({0, 1, 0}, {1, 0, 1}, path));
    EXPECT_EQ(path.status, Status::PathComplete);
}

TEST_F(NavigationTest, PathsAreTheSameEveryTime) {
    Floor();
    WallAcross(0, 12);
    Box("Crate", {-3, 0.5f, 3}, {1, 1, 1});
    NavMeshSurface* surface = Surface();
    ASSERT_TRUE(surface->BuildNavMesh());
    const NavMeshPath first = PathOn(*surface, {-6, 0, -6}, {6, 0, 6});
    PathOn(*surface, {6, 0, -6}, {-6, 0, 6});  // a query in between leaves no trace
    const NavMeshPath again = PathOn(*surface, {-6, 0, -6}, {6, 0, 6});
    EXPECT_EQ(first.corners, again.corners);
    EXPECT_EQ(first.status, again.status);
}

TEST_F(NavigationTest, SamplePositionAndRaycastFindTheMesh) {
    Floor();
    WallAcross(0);
    Box("Pillar", {5, 1.5f, -5}, {2, 3, 2});
    NavMeshSurface* surface = Surface();
    ASSERT_TRUE(surface->BuildNavMesh());

    struct Sample {
        Vector3 point;
        float maxDistance;
        bool found;
        Vector3 expected;
    };
    const Sample samples[] = {
        {{2, 1, -4}, 2, true, {2, 0, -4}},        // straight below
        {{2, 5, -4}, 2, false, {}},               // too high above
        {{5, 0, -4.5f}, 0.5f, false, {}},         // inside the pillar, the mesh is 1 m away
        {{5, 0, -4.5f}, 2, true, {5, 0, -3.5f}},  // its nearest side, a radius out
    };
    for (const Sample& s : samples) {
        NavMeshHit hit;
        EXPECT_EQ(surface->SamplePosition(s.point, s.maxDistance, hit), s.found);
        EXPECT_EQ(hit.hit, s.found);
        if (!s.found) continue;
        EXPECT_NEAR(hit.position.x, s.expected.x, 0.3f);
        EXPECT_NEAR(hit.position.y, s.expected.y, 0.01f);
        EXPECT_NEAR(hit.position.z, s.expected.z, 0.3f);
        EXPECT_NEAR(hit.distance, Distance(s.point, hit.position), 1e-4f);
    }

    NavMeshHit hit;
    EXPECT_TRUE(surface->Raycast({-4, 0, -5}, {-4, 0, 5}, hit));
    EXPECT_NEAR(hit.position.z, -0.7f, 0.25f);
    EXPECT_NEAR(hit.normal.z, -1, 0.01f);
    EXPECT_FALSE(surface->Raycast({-4, 0, -5}, {-6, 0, -2}, hit));
    EXPECT_FALSE(hit.hit);
}

TEST_F(NavigationTest, StaticQueriesUseTheSurfaceOfTheAgentType) {
    Floor();
    // A doorway 1.4 m wide: agents of radius 0.3 pass, agents of radius 0.8 do not.
    WallAcross(0, 9.3f, -5.35f);
    WallAcross(0, 9.3f, 5.35f);
    NavMeshSurface* small = Surface("Small");
    small->agentRadius = 0.3f;
    small->agentTypeId = 0;
    NavMeshSurface* large = Surface("Large");
    large->agentRadius = 0.8f;
    large->agentTypeId = 1;
    ASSERT_TRUE(small->BuildNavMesh());
    ASSERT_TRUE(large->BuildNavMesh());

    const Vector3 from{0, 0, -5}, to{0, 0, 5};
    EXPECT_EQ(PathOn(*small, from, to).status, Status::PathComplete);
    EXPECT_EQ(PathOn(*large, from, to).status, Status::PathPartial);

    NavMeshPath path;
    EXPECT_TRUE(NavMesh::CalculatePath(from, to, path, 1));
    EXPECT_EQ(path.status, Status::PathPartial);
    EXPECT_TRUE(NavMesh::CalculatePath(from, to, path));  // the first surface
    EXPECT_EQ(path.status, Status::PathComplete);
    EXPECT_EQ(NavMeshSurface::Default(1), large);

    large->SetEnabled(false);
    EXPECT_FALSE(NavMesh::CalculatePath(from, to, path, 1));
    EXPECT_EQ(path.status, Status::PathInvalid);
    EXPECT_EQ(PathOn(*large, from, to).status, Status::PathPartial)
        << "a disabled surface still answers when asked directly";
}

}  // namespace
}  // namespace NavigationTests
