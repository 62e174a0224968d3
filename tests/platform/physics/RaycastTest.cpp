// Ray casts: what a hit carries, layer masks, triggers, rays from inside.
#include <gtest/gtest.h>

#include "PhysicsFixture.hpp"

namespace PhysicsTests {
namespace {

// Both walls are 0.5 thick, so a ray from the origin along +Z meets their faces at 4.75 and 9.75.
// They have no Rigidbody, and their different layers let a mask pick either one.
class RaycastTest : public PhysicsTest {
protected:
    // Walls across the +Z axis at z = 5 (layer 8) and z = 10 (layer 9).
    void SetUp() override {
        PhysicsTest::SetUp();
        near = Box("Near", {0, 0, 5}, {4, 4, 0.5f});
        near->SetLayer(8);
        far = Box("Far", {0, 0, 10}, {4, 4, 0.5f});
        far->SetLayer(9);
    }
    // Casts 100 units along +Z and reduces the result to a name, with "nothing" for a miss, so a
    // hit and a miss can be compared in the same way. Triggers are skipped unless asked for.
    std::string FirstHit(const Vector3& from, std::uint32_t mask, bool triggers = false) {
        RaycastHit hit;
        if (!Physics::Raycast(from, {0, 0, 1}, 100, mask, hit, triggers)) return "nothing";
        return hit.gameObject()->Name();
    }
    GameObject* near = nullptr;
    GameObject* far = nullptr;
};

TEST_F(RaycastTest, HitCarriesPointNormalDistanceAndCollider) {
    RaycastHit hit;
    // The direction has length 2 on purpose: the distance must still come out in world units, 5 -
    // 0.25 = 4.75, and not as a multiple of the direction.
    ASSERT_TRUE(Physics::Raycast({1, 0.5f, 0}, {0, 0, 2}, 100, Physics::AllLayers, hit));
    EXPECT_NEAR(hit.distance, 4.75f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.75f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 1, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
    EXPECT_EQ(hit.collider, near->GetComponent<Collider>());
    EXPECT_EQ(hit.gameObject(), near);
    // A collider without a body leaves this null, so callers have to check it before use.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_FALSE(Physics::Raycast({1, 0.5f, 0}, {0, 0, 1}, 4.5f, Physics::AllLayers, hit))
        << "too short";
}

// Bit n of the mask stands for layer n. Masking out the near wall lets the ray pass through it to
// the far one, and an empty mask hits nothing.
TEST_F(RaycastTest, LayerMasksChooseWhatIsHit) {
    struct Case {
        std::uint32_t mask;
        const char* first;
    };
    const Case cases[] = {
        {Physics::AllLayers, "Near"}, {1u << 9, "Far"}, {(1u << 8) | (1u << 9), "Near"},
        {1u << 3, "nothing"},         {0, "nothing"},
    };
    for (const Case& c : cases) EXPECT_EQ(FirstHit({0, 0, 0}, c.mask), c.first) << c.mask;

    near->SetLayer(Physics::IgnoreRaycastLayer);
    far->SetLayer(0);
    EXPECT_EQ(FirstHit({0, 0, 0}, Physics::DefaultRaycastLayers), "Far");
    RaycastHit hit;
    // This overload takes neither length nor mask, so it must skip the near wall's new layer by
    // itself.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit)) << "the default mask";
    EXPECT_EQ(hit.gameObject(), far);
}

// The area's front face is at z = 1.5, ahead of the near wall, so it would be the first hit if
// triggers counted by default.
TEST_F(RaycastTest, TriggersAreHitOnlyWhenAsked) {
    GameObject* area = Box("Area", {0, 0, 2}, {4, 4, 1});
    area->GetComponent<Collider>()->isTrigger = true;
    EXPECT_EQ(FirstHit({0, 0, 0}, Physics::AllLayers), "Near");
    EXPECT_EQ(FirstHit({0, 0, 0}, Physics::AllLayers, true), "Area");
}

TEST_F(RaycastTest, ARayStartingInsideAShapeDoesNotHitIt) {
    // A character's ground probe starts inside its own capsule.
    GameObject* character = Create("Character");
    character->transform().SetPosition({0, 1, 2});
    character->AddComponent<CapsuleCollider>();
    auto* body = character->AddComponent<Rigidbody>();
    body->SetKinematic(true);
    Box("Ground", {0, -0.5f, 2}, {4, 1, 4});
    RaycastHit hit;
    // The ground's top is at y = 0, so from y = 1.5 the distance is 1.5. A hit on the capsule
    // around the start would come out nearer.
    ASSERT_TRUE(Physics::Raycast({0, 1.5f, 2}, {0, -1, 0}, 3, Physics::AllLayers, hit));
    EXPECT_EQ(hit.gameObject()->Name(), "Ground");
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    // Another collider of the same body is hit all the same.
    Box("Shield", {0, 1, 3}, {2, 2, 0.2f}, character);
    // Shield's face is at z = 3 - 0.1 = 2.9, 0.9 from the start. Only the shape that holds the
    // start is passed over, not the whole body.
    ASSERT_TRUE(Physics::Raycast({0, 1, 2}, {0, 0, 1}, 3, Physics::AllLayers, hit));
    EXPECT_EQ(hit.gameObject()->Name(), "Shield");
    EXPECT_EQ(hit.rigidbody, body);
    EXPECT_NEAR(hit.distance, 0.9f, 1e-3f);
    EXPECT_EQ(FirstHit({0, 0, 5}, Physics::AllLayers), "Far") << "from inside the near wall";
}

// Unlike Raycast, the list goes on past the first wall. The second call looks the other way and
// gives an empty list.
TEST_F(RaycastTest, RaycastAllListsEveryHitNearestFirst) {
    const auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject(), near);
    EXPECT_EQ(hits[1].gameObject(), far);
    EXPECT_LT(hits[0].distance, hits[1].distance);
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, -1}).size(), 0u);
}

// The mask is tested against the layer of the child that owns the collider, not that of the body's
// object. Leaving out layer 10 drops Front and lets the ray through to Back, while the hit still
// names the shared body.
TEST_F(RaycastTest, EachColliderOfABodyHasItsOwnLayer) {
    GameObject* ladder = Create("Ladder");
    ladder->transform().SetPosition({0, 0, 2});
    GameObject* front = Box("Front", {0, 0, 2}, {2, 2, 0.2f}, ladder);
    front->SetLayer(10);
    Box("Back", {0, 0, 3}, {2, 2, 0.2f}, ladder);
    auto* body = ladder->AddComponent<Rigidbody>();
    body->SetKinematic(true);
    EXPECT_EQ(FirstHit({0, 0, 0}, Physics::AllLayers), "Front");
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, ~(1u << 10), hit));
    EXPECT_EQ(hit.gameObject()->Name(), "Back");
    EXPECT_EQ(hit.rigidbody, body);
}

// Adding a collider needs no sync before a query, but a Transform moved between steps does:
// SyncTransforms hands the new pose to the world without running a step.
TEST_F(RaycastTest, QueriesSeeNewCollidersAtOnceAndMovedOnesAfterASync) {
    GameObject* post = Box("Post", {0, 0, 2}, Vector3(1));
    EXPECT_EQ(FirstHit({0, 0, 0}, Physics::AllLayers), "Post") << "no step needed";
    post->transform().SetPosition({5, 0, 2});
    Physics::SyncTransforms();
    EXPECT_EQ(FirstHit({0, 0, 0}, Physics::AllLayers), "Near");
    post->GetComponent<Collider>()->SetEnabled(false);
    post->transform().SetPosition({0, 0, 2});
    EXPECT_EQ(FirstHit({0, 0, 0}, Physics::AllLayers), "Near") << "disabled";
}

}  // namespace
}  // namespace PhysicsTests
