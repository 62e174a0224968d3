/*
 * Puts a player or a crate into trigger zones that push what stands in them, and steps the scene
 * through time. Each case sets up its ground and zones first, lets time run, and then reads back
 * positions, flat velocity and the zone the player says it is in. The cases cover entering and
 * leaving, two zones that overlap, time running out inside a zone, and a loose crate.
 */
#include <gtest/gtest.h>

#include "PlayerSceneFixture.hpp"
#include "game/views/Slider.hpp"

namespace GameViewsTests {
namespace {

using Lurkwood::Views::Slider;

class SliderTest : public PlayerSceneTest {
protected:
    // A 4 x 4 push zone centred at (x, z), pushing toward `yaw`.
    Slider* Zone(const char* name, float x, float z, float yaw, const Vector3& size = {4, 2, 4}) {
        GameObject* o = Create(name);
        o->transform().SetPosition({x, 1, z});
        o->transform().SetEulerAngles({0, yaw, 0});
        auto* box = o->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = true;
        return o->AddComponent<Slider>();
    }
    Vector3 Velocity(const Player2& p) const { return Flat(p.Rigid()->Velocity()); }
};

TEST_F(SliderTest, ZoneWalksThePlayerAlongItsForwardUntilItLeaves) {
    Player2* player = Level();
    Slider* zone = Zone("Zone", 0, 5, 90);  // pushes toward +X

    Stick({0, 1});
    Seconds(0.7f);
    ASSERT_EQ(player->GetSlider(), zone);
    EXPECT_NEAR(Velocity(*player).x, Slider::kPlayerSpeed, 1e-3f);
    EXPECT_NEAR(Velocity(*player).z, 0, 1e-3f) << "the stick no longer steers";

    Seconds(1.2f);  // carried out of its side
    EXPECT_EQ(player->GetSlider(), nullptr);
    // The zone is centred at x = 0 and 4 wide, so its side lies at x = 2 and 2.4 is clear of it.
    EXPECT_GT(player->transform().Position().x, 2.4f);
    // The stick has pointed north all along, so it steers again as soon as the zone lets go.
    EXPECT_NEAR(Velocity(*player).z, player->moveSpeed, 1e-3f);
}

TEST_F(SliderTest, FirstZoneEnteredKeepsThePlayerWhileItStandsInIt) {
    Player2* player = Level();
    Slider* first = Zone("First", 0, 6, 0, {4, 2, 8});      // z 2..10, toward +Z
    Slider* second = Zone("Second", 0, 7, -90, {4, 2, 4});  // z 5..9, toward -X

    Stick({0, 1});
    Seconds(2.2f);
    // The second zone begins at z = 5, so past 5.6 the player stands in both and the next check
    // means something.
    ASSERT_GT(player->transform().Position().z, 5.6f);
    EXPECT_EQ(player->GetSlider(), first);
    EXPECT_NEAR(Velocity(*player).z, Slider::kPlayerSpeed, 1e-3f);

    // A zone that goes away hands the player on.
    first->gameObject().SetActive(false);
    Seconds(0.1f);
    EXPECT_EQ(player->GetSlider(), second);
    EXPECT_NEAR(Velocity(*player).x, -Slider::kPlayerSpeed, 1e-3f);
}

TEST_F(SliderTest, PlayerCaughtInAZoneAtTimeUpStandsWhereItWas) {
    Player2* player = Level();
    Slider* zone = Zone("Zone", 0, 3, 90);  // pushes toward +X
    Stick({0, 1});
    Seconds(0.5f);
    ASSERT_EQ(player->GetSlider(), zone);

    player->TimeUp();
    Release();
    // Taken after TimeUp(), so the drift measured below is only what happens once time is up.
    const Vector3 frozenAt = player->transform().Position();
    Seconds(2);

    EXPECT_LT(glm::length(Flat(player->transform().Position() - frozenAt)), 0.05f);
    EXPECT_LT(glm::length(Velocity(*player)), 1e-3f);
}

TEST_F(SliderTest, ZonePushesTheCratesInIt) {
    Floor();
    Slider* zone = Zone("Zone", 0, 0, 0);
    zone->force = 2000;  // enough to beat a free crate's grip
    CanBeGrabbedObject* crate = Crate("Crate", 0, 0);

    Seconds(0.5f);

    // Yaw 0 pushes along +Z, so z has to grow while x stays put.
    EXPECT_GT(crate->transform().Position().z, 0.2f);
    EXPECT_NEAR(crate->transform().Position().x, 0, 1e-3f);
}

}  // namespace
}  // namespace GameViewsTests
