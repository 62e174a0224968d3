// A ladder carried by a pursuer over the ladder surface and set up at a
// placeholder's pose: where it ends, and what it leaves switched on and off.
#include <gtest/gtest.h>

#include "PlayerSceneFixture.hpp"
#include "game/GameComponents.hpp"
#include "game/views/CanBeGrabbedObject.hpp"
#include "game/views/Enemy.hpp"
#include "game/views/Ladder.hpp"
#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/navigation/NavMeshSurface.hpp"
#include "platform/navigation/OffMeshLink.hpp"

namespace GameViewsTests {
namespace {

using Lurkwood::Views::Enemy;
using Lurkwood::Views::Ladder;

class LadderCarryTest : public PlayerSceneTest {
protected:
    void SetUp() override {
        PlayerSceneTest::SetUp();
        Floor();
        surface = Create("NavMesh Ladder")->AddComponent<NavMeshSurface>();
        surface->agentRadius = 0.4f;

        GameObject* body = Create("Ladder");
        body->transform().SetPosition({-4, 0, 3});
        body->AddComponent<BoxCollider>()->size = {0.6f, 0.2f, 2};
        body->AddComponent<Rigidbody>();
        prop = body->AddComponent<CanBeGrabbedObject>();
        ladder = body->AddComponent<Ladder>();
        ladder->moveSpeed = 4;
        wayUp = Create("Link", body);
        wayUp->AddComponent<OffMeshLink>();
        ladder->link = wayUp;
        Create("Agent", body)->AddComponent<NavMeshAgent>();
        prop->Initialize();
        ladder->Initialize();
        ladder->UseSurface(surface);

        GameObject* pursuer = Create("Pursuer");
        animator = Create("Model", pursuer)->AddComponent<Platform::Animator>();
        enemy = pursuer->AddComponent<Enemy>();
        enemy->Animation().Bind(*enemy, nullptr);
    }

    // A wall 3 high and 0.5 thick across x = 0..4 whose near face is at
    // z = faceZ, seen from +z.
    GameObject* WallAt(float faceZ, int layer) {
        GameObject* wall = Create("Wall");
        wall->SetLayer(layer);
        wall->transform().SetPosition({2, 1.5f, faceZ - 0.25f});
        wall->AddComponent<BoxCollider>()->size = {4, 3, 0.5f};
        return wall;
    }
    // Carries the ladder from where it lies to `spot` and sets it up there.
    void CarryTo(const Vector3& spot, const Quaternion& facing) {
        ladder->TimeUp();
        ASSERT_TRUE(surface->BuildNavMesh());
        NavMeshPath path;
        ASSERT_TRUE(ladder->CalculatePath(spot, path));
        ladder->StartRoutine(ladder->MovePath(path, spot, facing, *enemy));
        Seconds(4.2f);
        ASSERT_LT(glm::length(ladder->transform().Position() - spot), 1e-4f);
    }

    NavMeshSurface* surface = nullptr;
    CanBeGrabbedObject* prop = nullptr;
    Ladder* ladder = nullptr;
    GameObject* wayUp = nullptr;
    Enemy* enemy = nullptr;
    Platform::Animator* animator = nullptr;
};

TEST_F(LadderCarryTest, CarriedLadderEndsFixedInThePlaceholdersExactPoseWithItsWayUpOn) {
    WallAt(-1 - Ladder::kRadius, Lurkwood::kCanClimbLayer);
    ladder->TimeUp();
    ASSERT_TRUE(surface->BuildNavMesh());
    const Vector3 spot{2, 0, -1};
    const Quaternion facing = Euler({0, 180, 0});
    NavMeshPath path;
    ASSERT_TRUE(ladder->CalculatePath(spot, path));
    EXPECT_FALSE(ladder->Agent()->Enabled()) << "on only for the query";

    bool ended = false;
    auto carry = [&]() -> Routine {
        co_await ladder->MovePath(path, spot, facing, *enemy);
        ended = true;
    };
    ladder->StartRoutine(carry());
    const Vector3 from = ladder->transform().Position();
    Seconds(0.2f);
    EXPECT_FALSE(ended);
    // Led by its agent along the route, toward the spot.
    EXPECT_LT(glm::length(ladder->transform().Position() - spot), glm::length(from - spot) - 0.3f);
    EXPECT_FALSE(wayUp->ActiveSelf()) << "no way up while carried";
    EXPECT_FALSE(prop->Col()->Enabled());
    EXPECT_TRUE(animator->GetBool("Push"));
    Seconds(4);
    ASSERT_TRUE(ended);

    EXPECT_LT(glm::length(ladder->transform().Position() - spot), 1e-4f);
    EXPECT_GT(std::abs(glm::dot(ladder->transform().Rotation(), facing)), 1 - 1e-5f);
    EXPECT_TRUE(wayUp->ActiveSelf());
    EXPECT_TRUE(prop->Rigid()->IsKinematic());
    EXPECT_FALSE(animator->GetBool("Push"));
    // The agent is back under the ladder, off, at its foot.
    NavMeshAgent* agent = ladder->Agent();
    EXPECT_FALSE(agent->Enabled());
    EXPECT_EQ(agent->transform().Parent(), &ladder->transform());
    EXPECT_LT(glm::length(agent->transform().Position() - spot), 1e-4f);
}

// Where a set-up ladder stands decides whether it is a way up: against a
// climbable wall, facing it, and nowhere else.
TEST_F(LadderCarryTest, WayUpComesOnOnlyAgainstAClimbableWall) {
    struct Case {
        const char* name;
        int wallLayer;   // -1: no wall
        float distance;  // from the spot to the wall's face
        float yaw;       // of the spot; 180 faces the wall
        bool wayUp;
    };
    const Case cases[] = {
        {"climbable wall", Lurkwood::kCanClimbLayer, Ladder::kRadius, 180, true},
        {"a little off the set-up distance", Lurkwood::kCanClimbLayer, Ladder::kRadius + 0.1f, 160,
         true},
        {"ordinary wall", 0, Ladder::kRadius, 180, false},
        {"no wall", -1, Ladder::kRadius, 180, false},
        {"climbable wall too far ahead", Lurkwood::kCanClimbLayer, Ladder::kRadius + 0.5f, 180,
         false},
        {"askew to a climbable wall", Lurkwood::kCanClimbLayer, Ladder::kRadius, 130, false},
        {"facing away from a climbable wall", Lurkwood::kCanClimbLayer, Ladder::kRadius, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const Vector3 spot{2, 0, -1};
        if (c.wallLayer >= 0) WallAt(spot.z - c.distance, c.wallLayer);
        CarryTo(spot, Euler({0, c.yaw, 0}));
        EXPECT_EQ(ladder->SetUp(), c.wayUp);
        EXPECT_EQ(wayUp->ActiveSelf(), c.wayUp);
        EXPECT_EQ(
            log.Contains(LogLevel::Info, "Ladder stands against no climbable wall: no way up"),
            !c.wayUp);
        // The search switches the way up off and on again around its tests.
        ladder->TurnOffNavmesh();
        ladder->TurnOnNavmesh();
        EXPECT_EQ(wayUp->ActiveSelf(), c.wayUp);
    }
}

}  // namespace
}  // namespace GameViewsTests
