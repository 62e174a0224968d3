// A turned trigger box meets what overlaps the box itself, not what lies in
// the axis-aligned bounds that enclose it: the grab sensor turns with the
// player, and goal areas and push zones are placed at any heading.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "PhysicsFixture.hpp"

namespace PhysicsTests {
namespace {

enum class Shape { Box, Sphere, Capsule };

class TurnedTriggerTest : public PhysicsTest {
protected:
    // A 2 x 2 x 2 trigger at the origin turned `degrees` about the vertical:
    // at 45 degrees its faces are 1 unit from the centre along the diagonals,
    // its bounds reach 1.414 along x and z.
    GameObject* Area(float degrees, GameObject* parent = nullptr) {
        GameObject* area = Box("Area", {0, 0, 0}, Vector3(2), parent);
        area->transform().SetRotation(AngleAxis(degrees, {0, 1, 0}));
        area->GetComponent<Collider>()->isTrigger = true;
        Record(area);
        return area;
    }
    // A kinematic prop of about 0.2 across centred at `at`.
    Rigidbody* Prop(Shape shape, const Vector3& at) {
        GameObject* o = Create("Prop");
        o->transform().SetPosition(at);
        switch (shape) {
            case Shape::Box:
                o->AddComponent<BoxCollider>()->size = Vector3(0.2f);
                break;
            case Shape::Sphere:
                o->AddComponent<SphereCollider>()->radius = 0.1f;
                break;
            case Shape::Capsule: {
                auto* c = o->AddComponent<CapsuleCollider>();
                c->radius = 0.1f;
                c->height = 0.6f;
                break;
            }
        }
        auto* body = o->AddComponent<Rigidbody>();
        body->SetKinematic(true);
        return body;
    }
    bool AreaMet() const {
        for (const std::string& line : trace)
            if (line.find("Area trigger-enter Prop") != std::string::npos) return true;
        return false;
    }
};

TEST_F(TurnedTriggerTest, MeetsOnlyWhatOverlapsTheTurnedBox) {
    // The prop sits on the area's diagonal, `offset` along both x and z.
    struct Case {
        const char* what;
        float offset;
        bool met;
    };
    // The face on the diagonal is at x = z = 0.7071; a prop of radius 0.1
    // (or a box whose corner points at the face, 0.1 * 1.414 along it)
    // clears it when its centre sits past about 0.78 for the round shapes
    // and 0.81 for the box.
    const Case cases[] = {
        {"well inside", 0.5f, true},
        {"just inside the face", 0.70f, true},
        {"just outside the face, inside the bounds", 0.85f, false},
        {"outside the face, deep in the bounds", 1.1f, false},
    };
    const std::pair<Shape, const char*> shapes[] = {
        {Shape::Box, "box"}, {Shape::Sphere, "sphere"}, {Shape::Capsule, "capsule"}};
    for (const auto& [shape, name] : shapes)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + ", " + c.what);
            Area(45);
            Prop(shape, {c.offset, 0, c.offset});
            Steps(3);
            EXPECT_EQ(AreaMet(), c.met);
            engine.reset();
            engine = std::make_unique<Engine>();
            trace.clear();
            step = 0;
        }
}

TEST_F(TurnedTriggerTest, TurningSensorNeverMeetsAPropBeyondItsCorners) {
    // A sensor on a kinematic body, as the player carries it, turning a full
    // circle in 5-degree steps. The prop's nearest corner is 1.70 from the
    // centre, past the sensor's corners at 1.414 whatever the heading, yet
    // inside the sensor's bounds around 45 degrees.
    Rigidbody* carrier = Crate("Carrier", {0, 0, 0});
    carrier->SetKinematic(true);
    carrier->GetComponent<Collider>()->SetEnabled(false);
    Area(0, &carrier->gameObject());
    Prop(Shape::Box, {1.3f, 0, 1.3f});
    for (int degrees = 5; degrees <= 360; degrees += 5) {
        carrier->MoveRotation(AngleAxis(static_cast<float>(degrees), {0, 1, 0}));
        Steps(1);
    }
    EXPECT_THAT(trace, ::testing::IsEmpty());

    // The same sweep does meet a prop its corners pass through...
    Prop(Shape::Box, {0, 0, 1.3f});
    for (int degrees = 5; degrees <= 90; degrees += 5) {
        carrier->MoveRotation(AngleAxis(static_cast<float>(degrees), {0, 1, 0}));
        Steps(1);
    }
    // ... and lets it go once they have passed: by 90 degrees the face is
    // back at 1, short of the prop's near face at 1.2.
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.front().substr(trace.front().find(' ') + 1), "Area trigger-enter Prop");
    EXPECT_EQ(trace.back().substr(trace.back().find(' ') + 1), "Area exit Prop");
}

}  // namespace
}  // namespace PhysicsTests
