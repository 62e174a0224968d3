// What the player can pass, a pursuer can pass: for gaps between two walls
// and between a fixed crate and a wall, the shipped player walks through
// exactly the gaps that the pursuers' shipped surface (prefabs/navmesh) has a
// complete route through, wherever the gap falls on the surface's grid.
//
// Within a cell below the body's width (0.9 to 1.0 here) the surface goes
// either way with the grid, and so does the body with its contacts (a 0.98
// gap between walls lets it through, 0.97 not; beside a 1-unit crate, 0.94
// does): the table keeps out of that band.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "PlayerSceneFixture.hpp"
#include "game/GameComponents.hpp"
#include "platform/navigation/NavMeshPath.hpp"
#include "platform/navigation/NavMeshSurface.hpp"
#include "platform/templates/Instantiate.hpp"
#include "platform/templates/TemplateLibrary.hpp"

namespace GameViewsTests {
namespace {

enum class Sides { Walls, CrateAndWall };

struct GapCase {
    const char* name;
    Sides sides;
    float width;
    bool passable;
};

void PrintTo(const GapCase& c, std::ostream* os) {
    *os << c.name;
}

// The gap runs along z through a barrier across the level at z = 0, its left
// side at x = left.
constexpr float kBarrierDepth = 0.5f;
constexpr float kStartZ = -2.5f;

class PassableGapTest : public PlayerSceneTest, public ::testing::WithParamInterface<GapCase> {
protected:
    void SetUp() override {
        PlayerSceneTest::SetUp();
        Lurkwood::RegisterGameComponents();
    }

    GameObject* Shipped(const std::string& prefab, const Vector3& position) {
        GameObject* o = Instantiate(*library.Load("prefabs/" + prefab));
        o->transform().SetPosition(position);
        return o;
    }
    // A shipped wall (scaled like the levels' walls) from x0 to x1.
    void Wall(float x0, float x1) {
        GameObject* wall = Shipped("wall", {(x0 + x1) / 2, 0, 0});
        wall->transform().SetLocalScale({x1 - x0, 3, kBarrierDepth});
    }
    // The barrier with its gap, across a level `span` wide: the far wall
    // stands `width` from the near side.
    void Barrier(const GapCase& c, float left, float span) {
        Wall(-span / 2, left);
        float right = left + c.width;
        if (c.sides == Sides::CrateAndWall) {
            // A shipped crate fixed as the pursuer phase fixes it, its left
            // face the gap's right side, overlapping the wall beyond.
            GameObject* crate = Shipped("crate", {right + 0.5f, 0.5f, 0});
            auto* prop = crate->GetComponent<CanBeGrabbedObject>();
            prop->Initialize();
            prop->SetKinematic();
            right += 0.9f;
        }
        Wall(right, span / 2);
    }

    Platform::TemplateLibrary library{LURKWOOD_ASSET_DIR};
};

TEST_P(PassableGapTest, PlayerWalksThroughExactlyTheGapsThePursuersHaveARouteThrough) {
    const GapCase& c = GetParam();

    // The body: the shipped player walks straight at the gap's middle.
    Floor();
    Hud();
    CameraRig(0);
    Barrier(c, -c.width / 2, 60);
    auto* player = Shipped("player", {0, 0, kStartZ})->GetComponent<Player2>();
    player->Initialize();
    StepFrames(1, kStep);
    Stick({0, 1});
    Seconds(1.5f);
    const bool walkedThrough = player->transform().Position().z > kBarrierDepth;
    EXPECT_EQ(walkedThrough, c.passable)
        << "the player stopped at z = " << player->transform().Position().z;

    // The surface, with the gap at several places on its grid.
    for (const float shift : {0.0f, 0.03f, 0.05f, 0.071f, 0.5f, 3.217f}) {
        SCOPED_TRACE("gap shifted by " + std::to_string(shift));
        TearDown();
        SetUp();
        GameObject* floor = Shipped("floor", {0, -0.5f, 0});
        floor->transform().SetLocalScale({12, 1, 12});
        Barrier(c, shift - c.width / 2, 12);
        auto* surface = Shipped("navmesh", {0, 0, 0})->GetComponent<Platform::NavMeshSurface>();
        surface->layerMask = 1u << 0;  // "Default", as the levels collect it
        ASSERT_TRUE(surface->BuildNavMesh());
        Platform::NavMeshPath path;
        surface->CalculatePath({shift, 0, kStartZ}, {shift, 0, 3}, path);
        EXPECT_EQ(path.status == Platform::NavMeshPathStatus::PathComplete, c.passable);
    }
}

INSTANTIATE_TEST_SUITE_P(Gaps, PassableGapTest,
                         ::testing::Values(GapCase{"Walls060", Sides::Walls, 0.6f, false},
                                           GapCase{"Walls080", Sides::Walls, 0.8f, false},
                                           GapCase{"Walls088", Sides::Walls, 0.88f, false},
                                           GapCase{"Walls102", Sides::Walls, 1.02f, true},
                                           GapCase{"Walls104", Sides::Walls, 1.04f, true},
                                           GapCase{"Walls110", Sides::Walls, 1.1f, true},
                                           GapCase{"Walls120", Sides::Walls, 1.2f, true},
                                           GapCase{"Walls160", Sides::Walls, 1.6f, true},
                                           GapCase{"Crate060", Sides::CrateAndWall, 0.6f, false},
                                           GapCase{"Crate088", Sides::CrateAndWall, 0.88f, false},
                                           GapCase{"Crate102", Sides::CrateAndWall, 1.02f, true},
                                           GapCase{"Crate104", Sides::CrateAndWall, 1.04f, true},
                                           GapCase{"Crate120", Sides::CrateAndWall, 1.2f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The surface's body is the pursuers' own, and the player's.
TEST(PassableGapBodies, PursuerAndPlayerCapsulesAreTheSurfacesBody) {
    Lurkwood::RegisterGameComponents();
    Platform::Engine engine;
    Platform::TemplateLibrary library{LURKWOOD_ASSET_DIR};
    auto* surface = Instantiate(*library.Load("prefabs/navmesh"))->GetComponent<NavMeshSurface>();
    for (const char* body : {"prefabs/pursuer", "prefabs/player"}) {
        SCOPED_TRACE(body);
        auto* capsule = Instantiate(*library.Load(body))->GetComponent<CapsuleCollider>();
        ASSERT_NE(capsule, nullptr);
        EXPECT_FLOAT_EQ(capsule->radius, surface->agentRadius);
        EXPECT_FLOAT_EQ(capsule->height, surface->agentHeight);
    }
}

}  // namespace
}  // namespace GameViewsTests
