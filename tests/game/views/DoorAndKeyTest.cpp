/*
 * Walks a scripted stick north from the origin and checks how the keys and the locked door
 * respond. Set-up builds the door by hand, with a collider, two leaves and one kinematic lock
 * piece; a test that needs keys puts them on the walker's path. How long the stick is held decides
 * how far a test gets: one second passes the keys at z = 2 and 4, half a second more reaches the
 * door. The last test skips the walk and hands its key over directly.
 */
#include <gtest/gtest.h>

#include "PlayerSceneFixture.hpp"
#include "game/views/Door.hpp"
#include "game/views/Key.hpp"

namespace GameViewsTests {
namespace {

using Lurkwood::Views::Door;
using Lurkwood::Views::Key;

// A corridor along +Z: the character at the origin, a locked door across the
// way at z = 7.
class DoorAndKeyTest : public PlayerSceneTest {
protected:
    void SetUp() override {
        PlayerSceneTest::SetUp();
        player = Level();
        GameObject* o = Create("Door");
        o->transform().SetPosition({0, 1, 7});
        door = o->AddComponent<Door>();
        door->col = o->AddComponent<BoxCollider>();
        // Centred on the door at (0, 1, 7), the box spans y 0 to 2 and z 6.75 to 7.25.
        static_cast<BoxCollider*>(door->col)->size = {6, 2, 0.5f};
        door->doors = {Create("LeafA", o), Create("LeafB", o)};
        GameObject* lock = Create("Lock", o);
        lock->transform().SetLocalPosition({0, 0.5f, -0.5f});
        auto* piece = lock->AddComponent<Rigidbody>();
        piece->SetKinematic(true);
        door->parts = {piece};
    }
    Key* KeyAt(const char* name, float z) {
        GameObject* o = Create(name);
        o->transform().SetPosition({0, 0.5f, z});
        o->AddComponent<SphereCollider>()->isTrigger = true;
        return o->AddComponent<Key>();
    }

    Player2* player = nullptr;
    Door* door = nullptr;
};

TEST_F(DoorAndKeyTest, TheDoorSpendsTheOldestKeyAndSwingsOpen) {
    // Held by Ref because the door destroys the first key during the test, and the handle must
    // then read as false.
    Ref<Key> first = KeyAt("First", 2);
    Ref<Key> second = KeyAt("Second", 4);

    Stick({0, 1});
    Seconds(1.0f);
    EXPECT_EQ(player->KeyCount(), 2);
    EXPECT_EQ(first->Target(), player);
    Seconds(0.5f);  // into the door
    Release();

    ASSERT_TRUE(door->Unlocked());
    EXPECT_FALSE(first) << "the first key found is the one spent";
    ASSERT_TRUE(second);
    EXPECT_EQ(player->KeyCount(), 1);
    EXPECT_TRUE(door->col->Enabled()) << "the door holds for half a second";
    EXPECT_FALSE(door->parts[0]->IsKinematic());

    // Outlasts the half-second hold and the swing, a quarter turn that takes each leaf's forward
    // from +Z to -X.
    Seconds(1.2f);
    EXPECT_FALSE(door->col->Enabled());
    for (GameObject* leaf : door->doors)
        EXPECT_NEAR(leaf->transform().Forward().x, -1, 1e-3f) << leaf->Name();
    EXPECT_EQ(player->KeyCount(), 1) << "an open door takes no more keys";
    // The key left hovers over the character's head.
    const Vector3 hover = player->transform().Position() + Vector3(0, Key::kHoverHeight, 0);
    EXPECT_LT(glm::length(second->transform().Position() - hover), 0.05f);
}

TEST_F(DoorAndKeyTest, EveryKeyPickedUpHoversAtTheSamePointAboveThePlayer) {
    Ref<Key> first = KeyAt("First", 2);
    Ref<Key> second = KeyAt("Second", 4);

    Stick({0, 1});
    Seconds(1.0f);
    Release();
    Seconds(0.6f);

    ASSERT_EQ(player->KeyCount(), 2);
    EXPECT_EQ(second->Target(), player);
    const Vector3 hover = player->transform().Position() + Vector3(0, Key::kHoverHeight, 0);
    EXPECT_LT(glm::length(first->transform().Position() - hover), 0.05f);
    EXPECT_LT(glm::length(second->transform().Position() - hover), 0.05f);
    EXPECT_FALSE(door->Unlocked());
}

TEST_F(DoorAndKeyTest, WithoutAKeyTheDoorStaysShut) {
    Stick({0, 1});
    Seconds(2);

    EXPECT_FALSE(door->Unlocked());
    EXPECT_TRUE(door->col->Enabled());
    EXPECT_LT(player->transform().Position().z, 6.5f);
}

TEST_F(DoorAndKeyTest, SpendingWithNoKeysDoesNothing) {
    Key* key = KeyAt("Only", 2);
    player->GetKey(key);
    // Destroyed while still held and unspent; the frame stepped next lets the removal take effect
    // before the count is read.
    Destroy(&key->gameObject());
    StepFrames(1, kStep);

    EXPECT_EQ(player->KeyCount(), 0);
    player->SpendKey();  // neither a spent nor a missing key throws
    EXPECT_EQ(player->KeyCount(), 0);
}

}  // namespace
}  // namespace GameViewsTests
