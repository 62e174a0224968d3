// Libraries of one process share what they loaded: a second library on the
// same root takes the first one's template while every file it was made from
// reads the same, and loads afresh (checks included) once any of them changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/templates/Instantiate.hpp"
#include "platform/templates/TemplateError.hpp"
#include "platform/templates/TemplateLibrary.hpp"
#include "platform/templates/TemplateTestSupport.hpp"

namespace TemplateTests {
namespace {

constexpr const char* kCrate =
    R"({"name": "Crate", "components": [{"type": "Grabbable", "force": 50}]})";

struct Change {
    const char* name;
    std::function<void(const TempAssets&)> apply;
    bool shared;          // the second library hands out the first one's template
    float force;          // when it loads
    const char* failure;  // otherwise, part of its error
};

const Change kChanges[] = {
    {"Nothing", [](const TempAssets&) {}, true, 50, nullptr},
    // Same size, written within the same clock tick: only the text tells.
    {"PrefabEditedToTheSameSize",
     [](const TempAssets& a) {
         a.Write("prefabs/crate.json",
                 R"({"name": "Crate", "components": [{"type": "Grabbable", "force": 70}]})");
     },
     false, 70, nullptr},
    // The fields are checked again: the first load's check does not cover it.
    {"PrefabFieldMisspelt",
     [](const TempAssets& a) {
         a.Write("prefabs/crate.json",
                 R"({"name": "Crate", "components": [{"type": "Grabbable", "forse": 50}]})");
     },
     false, 0, "unknown field"},
    {"PrefabBroken", [](const TempAssets& a) { a.Write("prefabs/crate.json", R"({"name": )"); },
     false, 0, "prefabs/crate.json"},
    {"PrefabGone",
     [](const TempAssets& a) { std::filesystem::remove(a.root / "prefabs/crate.json"); }, false, 0,
     "no prefab 'crate'"},
    {"LevelEdited",
     [](const TempAssets& a) {
         a.Write("levels/shared.json",
                 R"({"name": "Shared", "children": [{"prefab": "crate", "name": "Box"}]})");
     },
     false, 50, nullptr},
};

class TemplateSharing : public TemplateTest, public ::testing::WithParamInterface<Change> {};

TEST_P(TemplateSharing, ASecondLibraryTakesTheTemplateOnlyWhileItsFilesReadTheSame) {
    TempAssets assets;
    assets.Write("levels/shared.json",
                 R"({"name": "Shared", "children": [{"prefab": "crate", "name": "Crate"}]})");
    assets.Write("prefabs/crate.json", kCrate);
    TemplateLibrary first(assets.root);
    const auto loaded = first.Load("levels/shared");

    GetParam().apply(assets);
    TemplateLibrary second(assets.root);
    if (GetParam().failure) {
        try {
            second.Load("levels/shared");
            FAIL() << "loaded";
        } catch (const TemplateError& e) {
            EXPECT_NE(std::string(e.what()).find(GetParam().failure), std::string::npos)
                << e.what();
        }
        return;
    }
    const auto again = second.Load("levels/shared");
    EXPECT_EQ(again == loaded, GetParam().shared);
    const auto root = InstantiateDetached(*again);
    ASSERT_EQ(root->ChildCount(), 1u);
    EXPECT_FLOAT_EQ(root->Child(0)->GetComponent<Grabbable>()->force, GetParam().force);
    // What an author's watch follows is the same however the template came.
    EXPECT_EQ(second.FilesAskedFor(), first.FilesAskedFor());
}

INSTANTIATE_TEST_SUITE_P(Changes, TemplateSharing, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace TemplateTests
