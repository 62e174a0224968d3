// A trigger and its partner standing still: the overlap is not computed
// again while nothing moves, so every change that can end it must be seen.
// The changes leave the two 0.05 apart, close enough for their bounding
// boxes to go on overlapping: only the shapes' own test can tell.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "PhysicsFixture.hpp"

namespace PhysicsTests {
namespace {

struct StillCase {
    const char* name;
    // Applied after ten still steps; false when the visitor stays inside.
    std::function<void(GameObject& area, GameObject& visitor, GameObject& part)> change;
    bool leaves;
    friend void PrintTo(const StillCase& c, std::ostream* out) { *out << c.name; }
};

class StillTriggerTest : public PhysicsTest, public ::testing::WithParamInterface<StillCase> {};

TEST_P(StillTriggerTest, TheOverlapEndsWhenEitherSideChangesAndNotBefore) {
    GameObject* area = Box("Area", {0, 0, 0}, Vector3(2));
    area->GetComponent<Collider>()->isTrigger = true;
    Record(area);
    // A kinematic body whose only solid is a child: moving the child moves
    // a shape inside a body that stands still.
    GameObject* visitor = Create("Visitor");
    visitor->transform().SetPosition({1.2f, 0, 0});
    visitor->AddComponent<Rigidbody>()->SetKinematic(true);
    GameObject* part = Box("Part", {1.2f, 0, 0}, Vector3(1), visitor);
    Steps(10);
    GetParam().change(*area, *visitor, *part);
    Steps(3);
    const std::string last = GetParam().leaves ? "11 Area exit Part" : "13 Area stay Part";
    EXPECT_EQ(trace.size(), GetParam().leaves ? 11u : 13u);
    EXPECT_EQ(trace.back(), last);
    EXPECT_EQ(trace.front(), "1 Area trigger-enter Part");
}

INSTANTIATE_TEST_SUITE_P(
    Changes, StillTriggerTest,
    ::testing::Values(StillCase{"NothingChanges", [](GameObject&, GameObject&, GameObject&) {},
                                false},
                      StillCase{"VisitorNudgedClear",
                                [](GameObject&, GameObject& v, GameObject&) {
                                    v.transform().SetPosition({1.55f, 0, 0});
                                },
                                true},
                      StillCase{"PartNudgedClearInsideTheStillBody",
                                [](GameObject&, GameObject&, GameObject& p) {
                                    p.transform().SetLocalPosition({0.35f, 0, 0});
                                },
                                true},
                      StillCase{"PartCentreShifted",
                                [](GameObject&, GameObject&, GameObject& p) {
                                    p.GetComponent<Collider>()->center = {0.35f, 0, 0};
                                },
                                true},
                      StillCase{"AreaShrunkClear",
                                [](GameObject& a, GameObject&, GameObject&) {
                                    static_cast<BoxCollider*>(a.GetComponent<Collider>())->size =
                                        Vector3(0.2f);
                                },
                                true},
                      StillCase{"AreaTurnedAwayAsATrigger",
                                [](GameObject& a, GameObject&, GameObject&) {
                                    a.GetComponent<Collider>()->isTrigger = false;
                                },
                                true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace PhysicsTests
