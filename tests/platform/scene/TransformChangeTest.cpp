// What counts as a change of a transform for a reader that keeps a world
// pose: every write of another value, bit for bit, on the transform or any
// of its parents, and a new place in the hierarchy. A reader of the scale
// alone, or of the transforms below a given one, sees only what it reads.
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
    bool childScaleChanged;
    bool changedBelowParent;  // on the grandchild's way up, the parent left out
};

const Change kChanges[] = {
    {"Nothing", [](Scene&) {}, false, false, false},
    {"SamePositionAgain",
     [](Scene& s) {
         s.child->transform().SetLocalPosition({1, 2, 3});
     },
     false, false, false},
    {"SameWorldPositionAgain",
     [](Scene& s) {
         s.child->transform().SetPosition({1, 2, 3});
     },
     false, false, false},
    {"SameRotationAgain",
     [](Scene& s) { s.child->transform().SetLocalRotation(IdentityRotation()); }, false, false,
     false},
    {"OtherPosition",
     [](Scene& s) {
         s.child->transform().SetLocalPosition({1, 2, 4});
     },
     true, false, true},
    // -0 equals 0 but may not work out the same: a change.
    {"SignOfZero",
     [](Scene& s) {
         s.child->transform().SetLocalPosition({1, 2, 3});
         s.parent->transform().SetLocalPosition({-0.0f, 0, 0});
     },
     true, false, false},
    {"OtherRotation",
     [](Scene& s) {
         s.child->transform().SetLocalEulerAngles({0, 90, 0});
     },
     true, false, true},
    {"OtherScale",
     [](Scene& s) {
         s.child->transform().SetLocalScale({1, 2, 1});
     },
     true, true, true},
    {"ParentMoved",
     [](Scene& s) {
         s.parent->transform().Translate({0, 1, 0});
     },
     true, false, false},
    {"ParentScaled",
     [](Scene& s) {
         s.parent->transform().SetLocalScale({2, 2, 2});
     },
     true, true, false},
    {"SiblingMoved",
     [](Scene& s) {
         s.sibling->transform().Translate({0, 1, 0});
     },
     false, false, false},
    {"MovedUnderSibling", [](Scene& s) { s.child->SetParent(s.sibling, false); }, true, true, true},
    {"MadeARoot", [](Scene& s) { s.child->SetParent(nullptr); }, true, true, true},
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
    EXPECT_EQ(s.child->transform().ScaleChangedSince(before), GetParam().childScaleChanged);
    EXPECT_EQ(grandchild->transform().ScaleChangedSince(before), GetParam().childScaleChanged);
    EXPECT_EQ(grandchild->transform().ChangedBelowSince(s.parent->transform(), before),
              GetParam().changedBelowParent);
    // A transform that is not above counts as a change: what was read below
    // it no longer holds.
    EXPECT_TRUE(grandchild->transform().ChangedBelowSince(s.sibling->transform(), before));
    // A reader that never looked looks.
    EXPECT_TRUE(s.child->transform().ChangedSince(0));
    EXPECT_TRUE(s.child->transform().ScaleChangedSince(0));
}

// The same scene and change twice: once with the world values worked out
// and kept before the change, once without. Read after the change, both
// must be the same to the bit.
TEST_P(TransformChange, LeavesNoWorldValueWorkedOutBeforeIt) {
    const auto build = [this](GameObject*& grandchild) {
        Scene s{Create("Parent"), nullptr, nullptr};
        s.parent->transform().SetLocalEulerAngles({0, 30, 0});
        s.child = Create("Child", s.parent);
        s.sibling = Create("Sibling", s.parent);
        s.sibling->transform().SetLocalPosition({0, 5, 0});
        s.child->transform().SetLocalPosition({1, 2, 3});
        grandchild = Create("Grandchild", s.child);
        grandchild->transform().SetLocalPosition({0, 1, 0});
        grandchild->transform().SetLocalEulerAngles({10, 0, 0});
        return s;
    };
    GameObject* keptObject = nullptr;
    Scene kept = build(keptObject);
    (void)keptObject->transform().LocalToWorldMatrix();
    (void)keptObject->transform().Rotation();
    GetParam().apply(kept);
    GameObject* freshObject = nullptr;
    Scene fresh = build(freshObject);
    GetParam().apply(fresh);

    const Transform& a = keptObject->transform();
    const Transform& b = freshObject->transform();
    EXPECT_EQ(a.LocalToWorldMatrix(), b.LocalToWorldMatrix());
    EXPECT_EQ(a.Position(), b.Position());
    EXPECT_EQ(a.Rotation(), b.Rotation());
    EXPECT_EQ(a.LossyScale(), b.LossyScale());
}

INSTANTIATE_TEST_SUITE_P(Changes, TransformChange, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
