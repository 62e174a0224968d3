// Reading authored fields, expanding prefabs and binding references.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "platform/templates/Instantiate.hpp"
#include "platform/templates/TemplateError.hpp"
#include "platform/templates/TemplateLibrary.hpp"
#include "platform/templates/TemplateTestSupport.hpp"

namespace TemplateTests {
namespace {

// Turns a missing object into an exception that names the path, so a wrong path fails the test
// instead of crashing it through a null pointer.
GameObject& At(GameObject& root, const char* path) {
    GameObject* found = root.Find(path);
    if (!found) throw std::runtime_error(std::string("no object ") + path);
    return *found;
}

// Rotations pass through a quaternion and come back with small rounding errors, so each axis is
// allowed to be off by 1e-5.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

using TemplateFields = TemplateTest;

TEST_F(TemplateFields, AuthoredValuesReplaceDefaultsAndTheRestStay) {
    TempAssets assets;
    assets.Write("levels/fields.json", R"({
      "name": "Fields",
      "components": [
        { "type": "Walker", "steps": 4.0, "speed": 7.5, "weight": 0.25, "loud": true,
          "label": "hero", "size": [3, 4], "offset": [1, 2, 3], "facing": [0, 90, 0],
          "tint": [0.5, 0.25, 0], "gait": "Swim", "waypoints": [], "gaits": ["Run", "Walk"] },
        { "type": "Walker", "label": "plain", "tint": [1, 0, 0, 0.5] }
      ]
    })");
    TemplateLibrary library(assets.root);
    auto root = InstantiateDetached(*library.Load("levels/fields"));
    auto walkers = root->GetComponents<Walker>();
    ASSERT_EQ(walkers.size(), 2u);

    const Walker& full = *walkers[0];
    // Written as 4.0 in the file: a whole number with a decimal point is accepted for an integer
    // field.
    EXPECT_EQ(full.steps, 4);
    EXPECT_FLOAT_EQ(full.speed, 7.5f);
    EXPECT_DOUBLE_EQ(full.weight, 0.25);
    EXPECT_TRUE(full.loud);
    EXPECT_EQ(full.label, "hero");
    EXPECT_EQ(full.size, Vector2(3, 4));
    EXPECT_EQ(full.offset, Vector3(1, 2, 3));
    // Facing is written as angles in degrees, and 90 about y turns forward into right. Comparing
    // the turned direction avoids comparing quaternions, where q and -q are the same rotation.
    ExpectNear(full.facing * Vectors::Forward, Vectors::Right);
    // Three numbers leave the alpha at 1. The second walker writes four and gets its own alpha of
    // 0.5.
    EXPECT_EQ(full.tint, (Color{0.5f, 0.25f, 0, 1}));
    EXPECT_EQ(full.gait, Gait::Swim);
    // The default list holds a 7, so an empty list in the file replaces the default and does not
    // count as left out.
    EXPECT_TRUE(full.waypoints.empty());
    EXPECT_EQ(full.gaits, (std::vector<Gait>{Gait::Run, Gait::Walk}));

    const Walker& sparse = *walkers[1];
    // Compared with a freshly made walker and not with literal numbers, so the test still holds
    // when a default changes.
    const Walker defaults;
    EXPECT_EQ(sparse.label, "plain");
    EXPECT_EQ(sparse.tint, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(sparse.steps, defaults.steps);
    EXPECT_EQ(sparse.speed, defaults.speed);
    EXPECT_EQ(sparse.offset, defaults.offset);
    EXPECT_EQ(sparse.gait, defaults.gait);
    EXPECT_EQ(sparse.waypoints, defaults.waypoints);
}

TEST_F(TemplateFields, NodePropertiesAndComponentStateAreApplied) {
    TempAssets assets;
    assets.Write("levels/nodes.json", R"({
      "name": "Nodes",
      "children": [
        { "name": "Climber", "layer": "CanClimb", "position": [0, 0, -2], "rotation": [0, 90, 0],
          "scale": [2, 2, 2], "active": false,
          "components": [ { "type": "Marker", "enabled": false } ] },
        { "name": "ByIndex", "layer": 4 }
      ]
    })");
    TemplateLibrary library(assets.root);
    auto root = InstantiateDetached(*library.Load("levels/nodes"));
    GameObject& climber = At(*root, "Climber");
    // The layer is written by name and comes out as the number that RegisterTestComponents defined
    // for it. ByIndex below takes the other way and writes the number itself.
    EXPECT_EQ(climber.Layer(), 8);
    EXPECT_FALSE(climber.ActiveSelf());
    ExpectNear(climber.transform().LocalPosition(), {0, 0, -2});
    ExpectNear(climber.transform().LocalEulerAngles(), {0, 90, 0});
    ExpectNear(climber.transform().LocalScale(), {2, 2, 2});
    // A component that starts disabled is still created and can still be found. Only its enabled
    // flag differs.
    ASSERT_NE(climber.GetComponent<Marker>(), nullptr);
    EXPECT_FALSE(climber.GetComponent<Marker>()->Enabled());
    EXPECT_EQ(At(*root, "ByIndex").Layer(), Layers::NameToLayer("Water"));
}

using TemplatePrefabs = TemplateTest;

TEST_F(TemplatePrefabs, InstanceTakesItsNameTransformAndOverrides) {
    TemplateLibrary library(FixtureRoot());
    const auto level = library.Load("levels/Level_1_03");
    auto root = InstantiateDetached(*level);

    GameObject& crate2 = At(*root, "Crate 2");
    ExpectNear(crate2.transform().LocalPosition(), {3, 0, 0});
    EXPECT_FLOAT_EQ(crate2.GetComponent<Grabbable>()->force, 120);
    // The override written in the level reaches a grip two levels down inside the prefab. The
    // handle on the way there is not overridden and keeps the prefab's position, as the next check
    // shows.
    EXPECT_FLOAT_EQ(At(crate2, "Handle/Grip").GetComponent<Grip>()->radius, 0.2f);
    ExpectNear(At(crate2, "Handle").transform().LocalPosition(), {0, 1, 0});

    // The override belongs to that instance only; the plain one keeps the prefab's values.
    GameObject& plain = At(*root, "Crate");
    EXPECT_FLOAT_EQ(plain.GetComponent<Grabbable>()->force, 50);
    EXPECT_FLOAT_EQ(At(plain, "Handle/Grip").GetComponent<Grip>()->radius, 0.5f);
    // Loads the prefab itself after the level has used it with an override. A force of 120 here
    // would mean that the override had been written into the shared prefab and not into the
    // instance's copy.
    auto again = InstantiateDetached(*library.Load("prefabs/crate"));
    EXPECT_FLOAT_EQ(again->GetComponent<Grabbable>()->force, 50);

    // What the instance adds of its own comes after the prefab's content.
    GameObject& cart = At(*root, "Cart");
    EXPECT_EQ(cart.Layer(), Layers::NameToLayer("Water"));
    ASSERT_NE(cart.GetComponent<Spawner>(), nullptr);
    EXPECT_EQ(cart.GetComponent<Spawner>()->levelTemplate, "levels/Level_1_04");
    // Two children come from the prefab and take places 0 and 1, so the level's own Flag is at 2.
    ASSERT_EQ(cart.ChildCount(), 3u);
    EXPECT_EQ(cart.Child(2)->Name(), "Flag");
    EXPECT_FALSE(cart.Child(2)->ActiveSelf());

    // Each node remembers where it was written and where it sits.
    const TemplateNode* handle = level->Find("Crate 2/Handle");
    ASSERT_NE(handle, nullptr);
    // The two facts differ on purpose: the file is the prefab in which the handle was written,
    // while the object path counts from the root of the level that uses it.
    EXPECT_TRUE(handle->file.ends_with("prefabs/crate.json")) << handle->file;
    EXPECT_EQ(handle->objectPath, "Level_1_03/Crate 2/Handle");
    EXPECT_EQ(level->Find("Crate 2")->prefab, "crate");
    // The grip was written in the prefab, yet its radius names the level's file, because the
    // override was written there. The origin is kept for each field and not just for each node.
    const TemplateField* radius =
        level->Find("Crate 2/Handle/Grip")->components[0].FindField("radius");
    ASSERT_NE(radius, nullptr);
    EXPECT_TRUE(radius->file.ends_with("levels/Level_1_03.json")) << radius->file;
}

// What an author's watch follows: the level and the prefabs it pulled in,
// and a prefab it asked for that is not there yet.
TEST_F(TemplatePrefabs, TheFilesALoadAskedForAreKnownUntilTheCacheIsCleared) {
    TempAssets assets;
    assets.Write("levels/watched.json", R"({"name": "Watched", "children": [
        {"prefab": "crate"}, {"prefab": "cart"}]})");
    assets.Write("prefabs/crate.json", R"({"name": "Crate"})");
    TemplateLibrary library(assets.root);
    // The crate exists and the cart does not, so the load fails halfway, after both files have
    // been asked for.
    EXPECT_THROW(library.Load("levels/watched"), TemplateError);
    // The missing cart is listed like the files that were read. The order is by path and not by
    // request: the level names the crate first, and the cart still comes before it.
    EXPECT_EQ(library.FilesAskedFor(),
              (std::vector<std::filesystem::path>{assets.root / "levels/watched.json",
                                                  assets.root / "prefabs/cart.json",
                                                  assets.root / "prefabs/crate.json"}));
    library.ClearCache();
    EXPECT_TRUE(library.FilesAskedFor().empty());
}

TEST_F(TemplatePrefabs, NestedPrefabsTakeInnerThenOuterOverrides) {
    TemplateLibrary library(FixtureRoot());
    auto root = InstantiateDetached(*library.Load("levels/Level_1_03"));
    GameObject& cart = At(*root, "Cart");
    EXPECT_NE(cart.GetComponent<Marker>(), nullptr);
    EXPECT_NE(cart.Find("Wheel"), nullptr);

    // This crate sits in the cart, which sits in the level, so its values come from three files.
    // The crate says force 50 and radius 0.5, the cart changes the force to 10 and the level the
    // radius to 0.9. Each override must leave the other's field alone.
    GameObject& load = At(cart, "Load");
    ExpectNear(load.transform().LocalPosition(), {0, 0.5f, 0});
    EXPECT_FLOAT_EQ(load.GetComponent<Grabbable>()->force, 10);  // the cart's override
    EXPECT_FLOAT_EQ(At(load, "Handle/Grip").GetComponent<Grip>()->radius, 0.9f);  // the level's
}

using TemplateReferences = TemplateTest;

TEST_F(TemplateReferences, PathsAreRelativeToTheFileThatWroteThem) {
    TemplateLibrary library(FixtureRoot());
    auto root = InstantiateDetached(*library.Load("levels/Level_1_03"));

    // Written in the crate prefab: each instance's label points into that instance.
    for (const char* crate : {"Crate 2", "Crate", "Cart/Load"}) {
        SCOPED_TRACE(crate);
        GameObject& instance = At(*root, crate);
        const Follower* label = At(instance, "Label").GetComponent<Follower>();
        // Compared by pointer. All three crates hold objects with the same names, so a reference
        // bound to the wrong instance would look right by name or value.
        EXPECT_EQ(label->target, instance.Find("Handle"));
        EXPECT_EQ(label->grip, At(instance, "Handle/Grip").GetComponent<Grip>());
    }

    // Written in the level: relative to the level's root.
    const Follower* levelFollower = root->GetComponent<Follower>();
    EXPECT_EQ(levelFollower->target, root->Find("Crate 2"));
    // A path written in the level may lead into the content of a prefab, here down to a component
    // on an object that the level's file does not spell out.
    EXPECT_EQ(levelFollower->grip, At(*root, "Crate 2/Handle/Grip").GetComponent<Grip>());
    // The list keeps the order in which it was written, and it may name the root of the file
    // itself, which stands in the middle here.
    EXPECT_EQ(levelFollower->path, (std::vector<GameObject*>{root->Find("Player"), root.get(),
                                                             root->Find("Cart/Load")}));
    EXPECT_EQ(levelFollower->grips,
              (std::vector<Grip*>{At(*root, "Crate 2/Handle/Grip").GetComponent<Grip>(),
                                  At(*root, "Cart/Load/Handle/Grip").GetComponent<Grip>()}));
}

TEST_F(TemplateReferences, OverriddenReferencesAreRelativeToTheOverridingFile) {
    TempAssets assets;
    assets.Write("prefabs/pointer.json", R"({
      "name": "Pointer",
      "components": [ { "type": "Follower", "target": "Tip" } ],
      "children": [ { "name": "Tip" } ]
    })");
    assets.Write("levels/aim.json", R"({
      "name": "Aim",
      "children": [
        { "name": "Goal" },
        { "prefab": "pointer", "override": { "Follower": { "target": "Goal" } } },
        { "prefab": "pointer", "name": "Other", "override": { "Follower": { "target": null } } }
      ]
    })");
    TemplateLibrary library(assets.root);
    auto root = InstantiateDetached(*library.Load("levels/aim"));
    // The prefab has no object called Goal, so the path can only be found from the root of the
    // level, where the override was written.
    EXPECT_EQ(At(*root, "Pointer").GetComponent<Follower>()->target, root->Find("Goal"));
    // Writing null clears the prefab's reference to its Tip. Leaving the field out would have kept
    // it.
    EXPECT_EQ(At(*root, "Other").GetComponent<Follower>()->target, nullptr);
}

}  // namespace
}  // namespace TemplateTests
