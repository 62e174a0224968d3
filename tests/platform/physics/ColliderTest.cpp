// Collider shapes: world bounds under scale and rotation, fields changed at
// run time, colliders leaving from under a resting body.
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixture.hpp"
#include "platform/render/DebugDraw.hpp"
#include "platform/scene/Layers.hpp"

namespace PhysicsTests {
namespace {

using ColliderTest = PhysicsTest;

void ExpectBounds(const Bounds& b, const Vector3& min, const Vector3& max) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(b.min[i], min[i], 1e-4f) << "min " << i;
        EXPECT_NEAR(b.max[i], max[i], 1e-4f) << "max " << i;
    }
}

TEST_F(ColliderTest, WorldBoundsTakeScaleRotationAndCentre) {
    GameObject* parent = Create("Parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    GameObject* o = Create("Shape", parent);
    o->transform().SetLocalPosition({1, 0, 0});  // world x = 12
    o->transform().SetLocalRotation(Euler({0, 90, 0}));
    o->transform().SetLocalScale({1, 0.5f, 1});

    auto* box = o->AddComponent<BoxCollider>();
    box->size = {2, 2, 1};
    box->center = {0, 1, 0};
    // Lossy scale (2, 1, 2): world size (4, 2, 2), its x turned onto z; centre 1 up.
    ExpectBounds(box->WorldBounds(), {11, 0, -2}, {13, 2, 2});

    auto* capsule = o->AddComponent<CapsuleCollider>();
    capsule->radius = 0.5f;
    capsule->height = 4;
    capsule->direction = 2;  // local z, world x after the turn; radius scaled by max(2, 1)
    ExpectBounds(capsule->WorldBounds(), {8, -1, -1}, {16, 1, 1});

    auto* sphere = o->AddComponent<SphereCollider>();
    sphere->radius = 1;
    ExpectBounds(sphere->WorldBounds(), {10, -2, -2}, {14, 2, 2});
}

TEST_F(ColliderTest, ShapeChangesAtRunTimeTakeEffectAtTheNextStep) {
    Floor();
    Rigidbody* crate = Crate("Crate", {0, 0.5f, 0});
    Steps(30);
    auto* box = crate->gameObject().GetComponent<BoxCollider>();
    box->size = {1, 3, 1};
    Steps(60);
    EXPECT_NEAR(crate->transform().Position().y, 1.5f, 0.02f) << "stands on its new, taller box";
    box->center = {0, 1, 0};
    Steps(60);
    EXPECT_NEAR(crate->transform().Position().y, 0.5f, 0.02f);
}

// A body at rest on a floor that game code changes in any way the floor's
// pose or shape is worked out from: the world picks it up however long the
// scene stood still before.
TEST_F(ColliderTest, ABodyAtRestFollowsEveryChangeOfTheFloorUnderIt) {
    // Each change lifts the floor's top by a quarter, from 0 to 0.25.
    struct Case {
        const char* name;
        std::function<void(GameObject& ground, BoxCollider& floor, GameObject& shelf)> change;
        bool carries;
    };
    const Case cases[] = {
        {"floor raised",
         [](GameObject&, BoxCollider& f, GameObject&) {
             f.transform().Translate({0, 0.25f, 0});
         },
         true},
        {"parent raised",
         [](GameObject& g, BoxCollider&, GameObject&) {
             g.transform().Translate({0, 0.25f, 0});
         },
         true},
        {"parent scaled",
         [](GameObject& g, BoxCollider&, GameObject&) {
             g.transform().SetLocalScale({1, 1.5f, 1});
         },
         true},
        {"moved under a raised object",
         [](GameObject&, BoxCollider& f, GameObject& shelf) {
             f.gameObject().SetParent(&shelf, false);
         },
         true},
        {"box made taller",
         [](GameObject&, BoxCollider& f, GameObject&) {
             f.size = {40, 1.5f, 40};
         },
         true},
        {"centre raised",
         [](GameObject&, BoxCollider& f, GameObject&) {
             f.center = {0, 0.25f, 0};
         },
         true},
        {"layer that ignores the crate's",
         [](GameObject&, BoxCollider& f, GameObject&) {
             f.gameObject().SetLayer(Layers::NameToLayer("PhysicsTestGround"));
         },
         false},
    };
    Layers::Define("PhysicsTestGround", 25);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.reset();
        engine = std::make_unique<Engine>();
        Physics::IgnoreLayerCollision(Layers::NameToLayer("PhysicsTestGround"), 0);
        GameObject* ground = Create("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        GameObject* shelf = Create("Shelf");
        shelf->transform().SetPosition({0, -0.25f, 0});
        auto* floor = Box("Floor", {0, -0.5f, 0}, {40, 1, 40}, ground)->GetComponent<BoxCollider>();
        Rigidbody* crate = Crate("Crate", {0, 0.5f, 0});
        Steps(150);  // long enough to fall asleep
        ASSERT_NEAR(crate->transform().Position().y, 0.5f, 0.02f);
        c.change(*ground, *floor, *shelf);
        Steps(90);
        if (c.carries)
            EXPECT_NEAR(crate->transform().Position().y, 0.75f, 0.03f);
        else
            EXPECT_LT(crate->transform().Position().y, -5);
    }
}

// The same for a falling body's own solid, changed in mid-air in any way its
// place in the body is worked out from: it lands on the changed shape. The
// body moving at every step must not hide a change.
TEST_F(ColliderTest, AFallingBodyLandsOnEveryChangeOfItsOwnSolid) {
    // Each change puts the solid's bottom a quarter lower in the body.
    struct Case {
        const char* name;
        std::function<void(GameObject& holder, GameObject& body, GameObject& part,
                           GameObject& lowered)>
            change;
    };
    const Case cases[] = {
        {"solid lowered in the body",
         [](GameObject&, GameObject&, GameObject& p, GameObject&) {
             p.transform().SetLocalPosition({0, -0.25f, 0});
         }},
        {"solid made taller",
         [](GameObject&, GameObject&, GameObject& p, GameObject&) {
             p.transform().SetLocalScale({1, 1.5f, 1});
         }},
        {"body made taller",
         [](GameObject&, GameObject& b, GameObject&, GameObject&) {
             b.transform().SetLocalScale({1, 1.5f, 1});
         }},
        {"body's parent made taller",
         [](GameObject& h, GameObject&, GameObject&, GameObject&) {
             h.transform().SetLocalScale({1, 1.5f, 1});
         }},
        {"solid moved under a lowered child of the body",
         [](GameObject&, GameObject&, GameObject& p, GameObject& l) { p.SetParent(&l, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.reset();
        engine = std::make_unique<Engine>();
        Floor();
        GameObject* holder = Create("Holder");
        GameObject* body = Create("Body", holder);
        body->transform().SetPosition({0, 3, 0});
        Rigidbody* rb = body->AddComponent<Rigidbody>();
        GameObject* part = Box("Part", {0, 3, 0}, Vector3(1), body);
        GameObject* lowered = Create("Lowered", body);
        lowered->transform().SetLocalPosition({0, -0.25f, 0});
        Steps(10);
        ASSERT_GT(rb->transform().Position().y, 1) << "still falling";
        c.change(*holder, *body, *part, *lowered);
        Steps(150);
        EXPECT_NEAR(rb->transform().Position().y, 0.75f, 0.03f);
    }
}

TEST_F(ColliderTest, ABodyFallsWhenWhatItRestsOnGoesAway) {
    struct Case {
        const char* name;
        void (*take)(GameObject&);
    };
    const Case cases[] = {
        {"disabled", [](GameObject& o) { o.GetComponent<Collider>()->SetEnabled(false); }},
        {"made a trigger", [](GameObject& o) { o.GetComponent<Collider>()->isTrigger = true; }},
        {"moved away",
         [](GameObject& o) {
             o.transform().Translate({0, 0, 5});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* shelf = Box("Shelf", {0, 1, 0}, {2, 0.2f, 2});
        Rigidbody* crate = Crate("Crate", {0, 1.6f, 0});
        Steps(150);
        ASSERT_TRUE(crate->IsSleeping());
        c.take(*shelf);
        Steps(20);
        EXPECT_LT(crate->transform().Position().y, 1.3f);
        engine->DestroyImmediate(shelf);
        engine->DestroyImmediate(&crate->gameObject());
    }
}

TEST_F(ColliderTest, DrawCollidersOutlinesEveryShape) {
    DebugDraw::Clear();
    Box("Box", {0, 0, 0});
    Create("Ball")->AddComponent<SphereCollider>();
    Physics::DrawColliders(Colors::Yellow, 1);
    const auto lines = DebugDraw::Lines();
    EXPECT_EQ(lines.size(), 12u + 3 * 16u) << "a box's edges and a sphere's three circles";
    for (const DebugLine& line : lines) EXPECT_EQ(line.color, Colors::Yellow);
    DebugDraw::Clear();
}

}  // namespace
}  // namespace PhysicsTests
