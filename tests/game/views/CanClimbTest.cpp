// Where a ladder would stand against a climbable wall: the four probes and
// their order, the probe's reach, and what a probe may meet on the way.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/GameComponents.hpp"
#include "game/views/CanClimb.hpp"
#include "game/views/Ladder.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/render/DebugDraw.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Layers.hpp"
#include "platform/templates/ComponentRegistry.hpp"
#include "support/EngineFixture.hpp"

namespace {

using Lurkwood::kCanClimbLayer;
using Lurkwood::Views::CanClimb;
using Lurkwood::Views::Ladder;
using Platform::BoxCollider;
using Platform::GameObject;
using Platform::Vector3;

// Allows for the rounding that turning points by 30 degrees brings in.
constexpr float kTolerance = 1e-3f;

// A 6 wide, 3 high, 0.5 thick wall, turned so that none of its axes is a
// world axis. Points and directions are given in the wall's frame: its faces
// lie at z = -0.25 and z = 0.25, its ends at x = -3 and x = 3.
class CanClimbTest : public Testing::EngineTest {
protected:
    // The debug lines are shared by the whole process and the tests count them, so rays left over
    // from an earlier test have to go before this one starts.
    void SetUp() override {
        EngineTest::SetUp();
        Platform::DebugDraw::Clear();
        wallObject = Slab("Wall", {0, 0, 0}, kCanClimbLayer);
        wall = wallObject->AddComponent<CanClimb>();
    }
    void TearDown() override {
        Platform::DebugDraw::Clear();
        EngineTest::TearDown();
    }

    // The box centre sits 1.5 up, half the height of 3, so the slab stands on y = 0. Its depth of
    // 0.5 puts the faces 0.25 either side of the given position.
    GameObject* Slab(const char* name, const Vector3& local, int layer) {
        GameObject* o = Create(name);
        o->transform().SetPosition(World(local));
        o->transform().SetRotation(kTurn);
        o->SetLayer(layer);
        auto* box = o->AddComponent<BoxCollider>();
        box->size = {6, 3, 0.5f};
        box->center = {0, 1.5f, 0};
        return o;
    }
    // Turns first, then shifts. The turn is about the vertical axis and kOrigin has y = 0, so
    // heights are the same in both frames.
    static Vector3 World(const Vector3& local) { return kOrigin + kTurn * local; }
    // A direction is only turned; adding the origin would spoil its length and heading.
    static Vector3 WorldDirection(const Vector3& local) { return kTurn * local; }

    static void ExpectNear(const Vector3& actual, const Vector3& expected,
                           const std::string& what) {
        EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
        EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
        EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
    }
    // A failed search hands back the asked position, height included, with no rotation, so callers
    // have to look at found rather than at the pose.
    static void ExpectNotFound(const CanClimb::LadderPose& pose, const Vector3& asked,
                               const std::string& what) {
        EXPECT_FALSE(pose.found) << what;
        ExpectNear(pose.position, asked, what);
        EXPECT_LT(Platform::Angle(pose.rotation, Platform::IdentityRotation()), 0.01f) << what;
    }

    static inline const Vector3 kOrigin{4, 0, -2};
    static inline const Platform::Quaternion kTurn = Platform::Euler({0, 30, 0});

    GameObject* wallObject = nullptr;
    CanClimb* wall = nullptr;
};

// Each point is placed so that the probes before the expected one miss. From x = -5, z = 0.1, for
// example, forward and its reverse pass the wall's left end, and the third probe, right, meets it
// at x = -3.
TEST_F(CanClimbTest, TheFirstProbeThatMeetsTheWallPlacesTheLadder) {
    const Vector3 forward{0, 0, 1};
    const Vector3 right{1, 0, 0};
    struct Case {
        const char* where;
        Vector3 point;
        Vector3 hit;  // on the wall's face, at floor height
        Vector3 facing;
        std::size_t probes;  // probes made, the last one found the wall
    };
    const Case cases[] = {
        {"2.5 in front, forward meets it", {0.5f, 0, -2.75f}, {0.5f, 0, -0.25f}, forward, 1},
        {"the same point high above the floor", {0.5f, 5, -2.75f}, {0.5f, 0, -0.25f}, forward, 1},
        {"2.5 behind, the reverse of forward", {-1, 0, 2.75f}, {-1, 0, 0.25f}, -forward, 2},
        {"past the left end, right", {-5, 0, 0.1f}, {-3, 0, 0.1f}, right, 3},
        {"past the right end, the reverse of right", {5.5f, 0, 0}, {3, 0, 0}, -right, 4},
    };
    for (const Case& c : cases) {
        // Cleared for each case so that the line count below belongs to one search.
        Platform::DebugDraw::Clear();
        const auto pose = wall->GetLadderPlaceHolder(World(c.point));
        ASSERT_TRUE(pose.found) << c.where;
        // The ladder stands back from the hit against its facing. In the first case the face is at
        // z = -0.25 and the facing is +z, so the ladder is at z = -0.25 - kRadius.
        ExpectNear(pose.position, World(c.hit) - WorldDirection(c.facing) * Ladder::kRadius,
                   std::string(c.where) + ": the radius off the wall");
        ExpectNear(pose.rotation * Platform::Vectors::Forward, WorldDirection(c.facing),
                   std::string(c.where) + ": facing the wall");
        ExpectNear(pose.rotation * Platform::Vectors::Up, Platform::Vectors::Up,
                   std::string(c.where) + ": upright");
        // Each probe draws one line, so the count also proves that the search stops at the first
        // hit.
        EXPECT_EQ(Platform::DebugDraw::Lines().size(), c.probes) << c.where;
    }
}

// All the points are 3.5 from the nearest face or end, for example -3.75 against the face at
// -0.25. The test above finds the wall from 2.5, so together they bracket the reach.
TEST_F(CanClimbTest, AWallBeyondTheProbesReachIsNotFound) {
    struct Case {
        const char* where;
        Vector3 point;
    };
    const Case cases[] = {
        {"3.5 in front", {0.5f, 0, -3.75f}},
        {"3.5 behind", {0.5f, 0, 3.75f}},
        {"3.5 past an end", {-6.5f, 0, 0}},
    };
    for (const Case& c : cases) {
        const Vector3 asked = World(c.point);
        ExpectNotFound(wall->GetLadderPlaceHolder(asked), asked, c.where);
    }
}

TEST_F(CanClimbTest, EveryProbeLeavesARedRayInProbingOrder) {
    // 3.5 from the wall, so every probe misses and all four rays are drawn.
    const Vector3 asked = World({0.5f, 0.4f, -3.75f});
    ASSERT_FALSE(wall->GetLadderPlaceHolder(asked).found);
    // The asked height of 0.4 is ignored: probes start at kProbeHeight above the asked x and z.
    const Vector3 from{asked.x, CanClimb::kProbeHeight, asked.z};
    const Vector3 order[] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}};
    const auto lines = Platform::DebugDraw::Lines();
    ASSERT_EQ(lines.size(), 4u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string what = "probe " + std::to_string(i);
        ExpectNear(lines[i].from, from, what);
        // A probe that meets nothing is drawn to its full reach.
        ExpectNear(lines[i].to, from + WorldDirection(order[i]) * CanClimb::kProbeDistance, what);
        EXPECT_EQ(lines[i].color, Platform::Colors::Red) << what;
        EXPECT_FLOAT_EQ(lines[i].duration, CanClimb::kDebugRaySeconds) << what;
    }
}

TEST_F(CanClimbTest, OnlyTheWallsOwnClimbableColliderCounts) {
    const Vector3 asked = World({0.5f, 0, -2.75f});
    // A slab here fills z = -1.5 to -1, well clear of both the asked point at -2.75 and the wall's
    // face at -0.25.
    const float inFront = -1.25f;  // between the point and the wall

    Slab("Plain wall in front", {0, 0, inFront}, 0);
    EXPECT_TRUE(wall->GetLadderPlaceHolder(asked).found)
        << "a probe sees through walls that are not climbable";

    // This slab has the climbable layer but no CanClimb yet, so the layer alone is enough to block
    // the probe. The other three probes run away from the wall or alongside it, so nothing is
    // found.
    GameObject* other = Slab("Climbable wall in front", {0, 0, inFront}, kCanClimbLayer);
    ExpectNotFound(wall->GetLadderPlaceHolder(asked), asked, "another climbable wall in the way");
    const auto theirs = other->AddComponent<CanClimb>()->GetLadderPlaceHolder(asked);
    ASSERT_TRUE(theirs.found) << "the wall in the way takes the ladder itself";
    ExpectNear(theirs.position, World({0.5f, 0, inFront - 0.25f - Ladder::kRadius}),
               "against the wall in the way");

    // Past the wall's left end, the forward probe meets the other wall first;
    // the search goes on and the right probe meets this one.
    other->transform().SetPosition(World({-5, 0, 1.5f}));
    // The slab was moved through its transform, so physics has to take in the new place before the
    // next probe. It now fills x = -8 to -2 and z = 1.25 to 1.75, straight ahead of the point
    // asked next.
    Platform::Physics::SyncTransforms();
    const auto aside = wall->GetLadderPlaceHolder(World({-5, 0, 0.1f}));
    ASSERT_TRUE(aside.found) << "a probe that meets another wall does not end the search";
    ExpectNear(aside.position, World({-3 - Ladder::kRadius, 0, 0.1f}), "against the left end");

    // The other wall goes at once, so that the last check fails to find a ladder because of the
    // layer and not because something is in the way.
    Platform::DestroyImmediate(other);
    wallObject->SetLayer(0);
    ExpectNotFound(wall->GetLadderPlaceHolder(asked), asked, "the wall itself not climbable");
}

TEST_F(CanClimbTest, BetweenTwoFacesOfTheSameWallForwardComesFirst) {
    // A second face of the same wall 4 units ahead, as in a U-shaped wall.
    auto* far = wallObject->AddComponent<BoxCollider>();
    far->size = {6, 3, 0.5f};
    far->center = {0, 1.5f, 4};
    // The far face is at 4 - 0.25 = 3.75 and the near one at 0.25, so z = 2 is 1.75 from both.
    // Distance cannot decide; only the probing order can. Both boxes belong to the same object, so
    // either would count as the wall's own.
    const auto pose = wall->GetLadderPlaceHolder(World({0, 0, 2}));
    ASSERT_TRUE(pose.found);
    ExpectNear(pose.position, World({0, 0, 3.75f - Ladder::kRadius}), "against the far face");
    ExpectNear(pose.rotation * Platform::Vectors::Forward, WorldDirection({0, 0, 1}), "facing it");
}

TEST(CanClimbRegistrationTest, TemplatesCanNameIt) {
    Lurkwood::RegisterGameComponents();
    ASSERT_TRUE(Platform::ComponentRegistry::Has("CanClimb"));
    const auto component = Platform::ComponentRegistry::Create("CanClimb");
    EXPECT_NE(dynamic_cast<CanClimb*>(component.get()), nullptr);
    // The layer's name and the constant have to agree, or walls given the layer by name would be
    // missed by the probes.
    EXPECT_EQ(Platform::Layers::NameToLayer("CanClimb"), kCanClimbLayer);
}

}  // namespace
