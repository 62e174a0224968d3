// What counts as a change of a transform for a reader that keeps a world
// pose: every write of another value, bit for bit, on the transform or any
// of its parents, and a new place in the hierarchy.
#include <gtest/gtest.h>

#include <functional>

#include "platform/scene/GameObject.hpp"
#include "support/EngineFixture.hpp"

namespace {

using namespace Platform;

struct Scene {
    GameObject* parent;
    GameObject* child;
    GameObject* sibling;
};

struct Change {
    const char* name;
    std::function<void(Scene&)> apply;
    bool childChanged;
};

const Change kChanges[] = {
    {"Nothing", [](Scene&) {}, false},
    {"SamePositionAgain",
     [](Scene& s) {
         s.child->transform().SetLocalPosition({1, 2, 3});
     },
     false},
    {"SameWorldPositionAgain",
     [](Scene& s) {
         s.child->transform().SetPosition({1, 2, 3});
     },
     false},
    {"SameRotationAgain",
     [](Scene& s) { s.child->transform().SetLocalRotation(IdentityRotation()); }, false},
    {"OtherPosition",
     [](Scene& s) {
         s.child->transform().SetLocalPosition({1, 2, 4});
     },
     true},
    // -0 equals 0 but may not work out the same: a change.
    {"SignOfZero",
     [](Scene& s) {
         s.child->transform().SetLocalPosition({1, 2, 3});
         s.parent->transform().SetLocalPosition({-0.0f, 0, 0});
     },
     true},
    {"OtherRotation",
     [](Scene& s) {
         s.child->transform().SetLocalEulerAngles({0, 90, 0});
     },
     true},
    {"OtherScale",
     [](Scene& s) {
         s.child->transform().SetLocalScale({1, 2, 1});
     },
     true},
    {"ParentMoved",
     [](Scene& s) {
         s.parent->transform().Translate({0, 1, 0});
     },
     true},
    {"ParentScaled",
     [](Scene& s) {
         s.parent->transform().SetLocalScale({2, 2, 2});
     },
     true},
    {"SiblingMoved",
     [](Scene& s) {
         s.sibling->transform().Translate({0, 1, 0});
     },
     false},
    {"MovedUnderSibling", [](Scene& s) { s.child->SetParent(s.sibling, false); }, true},
    {"MadeARoot", [](Scene& s) { s.child->SetParent(nullptr); }, true},
};

class TransformChange : public Testing::EngineTest, public ::testing::WithParamInterface<Change> {};

TEST_P(TransformChange, IsSeenByTheTransformAndItsChildren) {
    Scene s{Create("Parent"), nullptr, nullptr};
    s.child = Create("Child", s.parent);
    s.sibling = Create("Sibling", s.parent);
    s.child->transform().SetLocalPosition({1, 2, 3});
    GameObject* grandchild = Create("Grandchild", s.child);
    const std::uint64_t before = Transform::ChangeCount();
    EXPECT_FALSE(s.child->transform().ChangedSince(before));

    GetParam().apply(s);
    EXPECT_EQ(s.child->transform().ChangedSince(before), GetParam().childChanged);
    EXPECT_EQ(grandchild->transform().ChangedSince(before), GetParam().childChanged);
    // A reader that never looked looks.
    EXPECT_TRUE(s.child->transform().ChangedSince(0));
}

INSTANTIATE_TEST_SUITE_P(Changes, TransformChange, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
