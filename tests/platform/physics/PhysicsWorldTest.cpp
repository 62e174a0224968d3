// The world's life with its engine, and authored physics from templates.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "PhysicsFixture.hpp"
#include "platform/physics/ConfigurableJoint.hpp"
#include "platform/physics/FixedJoint.hpp"
#include "platform/physics/PhysicsComponents.hpp"
#include "platform/physics/Rope.hpp"
#include "platform/templates/Instantiate.hpp"
#include "platform/templates/TemplateError.hpp"
#include "platform/templates/TemplateLibrary.hpp"

namespace PhysicsTests {
namespace {

// The static Physics calls take no engine, so they act on whichever engine is alive. The inner
// scope destroys the first engine before the second is built; a layer pair, a gravity and a
// collider set in the first must all be gone in the second.
TEST(PhysicsWorld, EachEngineHasItsOwnWorldWhichGoesWithIt) {
    {
        Engine first;
        Physics::IgnoreLayerCollision(3, 5);
        Physics::SetGravity({0, -1, 0});
        GameObject* wall = first.CreateGameObject("Wall");
        wall->AddComponent<BoxCollider>();
        RaycastHit hit;
        // Both the wall and its box keep their default place and size, and no step has run: a
        // collider can be queried as soon as it is added.
        EXPECT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit));
    }
    Engine second;
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 5));
    EXPECT_EQ(Physics::Gravity(), Vector3(0, -9.81f, 0));
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, hit)) << "nothing left over";
}

// One step produces the enter, and the closing brace that destroys the engine produces the exit.
// No stay appears, as no second step runs.
TEST(PhysicsWorld, TearingTheEngineDownEndsContactsLikeAnyDestroy) {
    // Declared outside the engine's scope because the exit is recorded while the engine is being
    // destroyed; the recorder holds bare pointers to both, so they have to outlive it.
    std::vector<std::string> trace;
    int step = 1;
    {
        Engine engine;
        GameObject* area = engine.CreateGameObject("Area");
        area->AddComponent<BoxCollider>()->isTrigger = true;
        GameObject* visitor = engine.CreateGameObject("Visitor");
        visitor->AddComponent<BoxCollider>();
        // The pair needs a body on one side to meet. A kinematic one does so without gravity
        // carrying the visitor away.
        visitor->AddComponent<Rigidbody>()->SetKinematic(true);
        auto* r = visitor->AddComponent<Recorder>();
        // Recorder::Note dereferences trace and step unchecked, so both must be set before the
        // step that can raise the first callback.
        r->trace = &trace;
        r->step = &step;
        engine.Step(kStep);
    }
    // The area goes first and the visitor, still there, hears it leave.
    EXPECT_THAT(trace, testing::ElementsAre("1 Visitor trigger-enter Area", "1 Visitor exit Area"));
}

// Template files written by the test, removed with it.
class AuthoredPhysicsTest : public PhysicsTest {
protected:
    // The base set-up comes first, then the physics component types are registered so that names
    // such as "Rigidbody" in the JSON can be resolved. Process id and test name together keep test
    // processes running side by side out of each other's directory.
    void SetUp() override {
        PhysicsTest::SetUp();
        RegisterPhysicsComponents();
        root = std::filesystem::temp_directory_path() /
               ("lurkwood-physics-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "levels");
    }
    void TearDown() override {
        // The error_code overload reports a failed removal without throwing, so the base tear-down
        // below still runs.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
        PhysicsTest::TearDown();
    }
    // Writes the JSON as levels/Yard.json, replacing what an earlier call wrote, and returns the
    // instantiated root. A malformed template surfaces as a TemplateError from here.
    GameObject* Load(const std::string& json) {
        // The temporary stream is closed at the end of this statement, so the whole text is on
        // disk before the library reads it.
        std::ofstream(root / "levels" / "Yard.json") << json;
        // A new library for each call, so nothing loaded from an earlier Yard.json can be returned
        // for the new text.
        TemplateLibrary library(root);
        return Instantiate(*library.Load("levels/Yard"));
    }
    std::filesystem::path root;
};

TEST_F(AuthoredPhysicsTest, ComponentsReadTheirAuthoredFields) {
    GameObject* yard = Load(R"({
      "name": "Yard",
      "children": [
        {"name": "Floor", "position": [0, -0.5, 0],
         "components": [{"type": "BoxCollider", "size": [30, 1, 30], "friction": 0.9,
                         "frictionCombine": "Maximum"}]},
        {"name": "Crate", "position": [0, 0.5, 0],
         "components": [{"type": "Rigidbody", "mass": 40, "angularDrag": 999,
                         "constraints": ["FreezeRotationX", "FreezeRotationZ"]},
                        {"type": "BoxCollider", "center": [0, 0.1, 0], "bounciness": 0.2}]},
        {"name": "Sled", "position": [3, 0.5, 0],
         "components": [{"type": "Rigidbody", "mass": 10, "constraints": 84},
                        {"type": "CapsuleCollider", "radius": 0.25, "height": 1, "direction": 0},
                        {"type": "ConfigurableJoint", "connectedBody": "Crate",
                         "xMotion": "Free", "angularYMotion": "Limited", "angularYLimit": 30,
                         "angularYZDrive": {"positionSpring": 500, "positionDamper": 10},
                         "targetRotation": [0, 20, 0]}]},
        {"name": "Ball", "position": [-3, 0.5, 0],
         "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false},
                        {"type": "SphereCollider", "radius": 0.3, "isTrigger": true},
                        {"type": "FixedJoint", "breakForce": 100, "enableCollision": true}]},
        {"name": "Rope",
         "components": [{"type": "Rope", "targets": ["Crate", "Sled"],
                         "anchors": [[0.5, 0, 0], [-0.5, 0, 0]], "segments": 8,
                         "stiffness": 0.8, "mass": 2, "restLength": 3}]}
      ]})");
    auto* crate = yard->Find("Crate")->GetComponent<Rigidbody>();
    EXPECT_EQ(crate->Mass(), 40);
    EXPECT_EQ(crate->AngularDrag(), 999);
    // Crate gives its constraints as a list of names, which are combined into one mask; Sled below
    // gives the mask directly as a number, which must come back unchanged.
    EXPECT_EQ(crate->Constraints(),
              RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
    EXPECT_EQ(yard->Find("Crate")->GetComponent<BoxCollider>()->center, Vector3(0, 0.1f, 0));
    auto* floor = yard->Find("Floor")->GetComponent<BoxCollider>();
    EXPECT_EQ(floor->size, Vector3(30, 1, 30));
    EXPECT_EQ(floor->frictionCombine, PhysicsCombine::Maximum);
    EXPECT_EQ(yard->Find("Sled")->GetComponent<Rigidbody>()->Constraints(), 84u);
    auto* capsule = yard->Find("Sled")->GetComponent<CapsuleCollider>();
    EXPECT_EQ(capsule->direction, 0);
    auto* joint = yard->Find("Sled")->GetComponent<ConfigurableJoint>();
    // The template names the connected body by its object, "Crate", a sibling of Sled; the joint
    // must end up with the Rigidbody of that instance.
    EXPECT_EQ(joint->connectedBody, crate);
    EXPECT_EQ(joint->xMotion, JointMotion::Free);
    EXPECT_EQ(joint->angularYMotion, JointMotion::Limited);
    EXPECT_EQ(joint->angularYZDrive.positionSpring, 500);
    // Authored as three Euler angles in degrees but stored as a rotation, so it is compared by the
    // angle between the two, with a hundredth of a degree allowed.
    EXPECT_LT(Angle(joint->targetRotation, Euler({0, 20, 0})), 0.01f);
    auto* ball = yard->Find("Ball")->GetComponent<Rigidbody>();
    EXPECT_TRUE(ball->IsKinematic());
    EXPECT_FALSE(ball->UseGravity());
    EXPECT_TRUE(yard->Find("Ball")->GetComponent<SphereCollider>()->isTrigger);
    EXPECT_EQ(yard->Find("Ball")->GetComponent<FixedJoint>()->breakForce, 100);
    auto* rope = yard->Find("Rope")->GetComponent<Rope>();
    ASSERT_EQ(rope->attachments.size(), 2u);
    // "targets" and "anchors" are separate arrays matched by index: entry 1 pairs Sled with (-0.5,
    // 0, 0), entry 0 pairs Crate with (0.5, 0, 0).
    EXPECT_EQ(rope->attachments[1].target, yard->Find("Sled")->GetComponent<Rigidbody>());
    EXPECT_EQ(rope->attachments[0].anchor, Vector3(0.5f, 0, 0));
    Steps(5);
    // The anchors start at x = 0.5 and x = 2.5, two units apart, so a length of 3 can come from
    // the authored restLength but not from measuring the gap.
    EXPECT_NEAR(rope->RestLength(), 3, 1e-4f);
}

// Each case is a template whose root carries one faulty component. The message must contain the
// word an author would search for: the unknown enum name itself, or the key that is out of range
// or not recognised.
TEST_F(AuthoredPhysicsTest, BadValuesAreReported) {
    struct Case {
        const char* component;
        const char* problem;
    };
    const Case cases[] = {
        {R"({"type": "Rigidbody", "constraints": ["FreezeSideways"]})", "FreezeSideways"},
        {R"({"type": "Rigidbody", "mass": 0})", "mass"},
        {R"({"type": "CapsuleCollider", "direction": 3})", "direction"},
        {R"({"type": "ConfigurableJoint", "xMotion": "Wobbly"})", "Wobbly"},
        {R"({"type": "ConfigurableJoint", "angularXDrive": {"spring": 1}})", "spring"},
        {R"({"type": "Rope", "segments": 0})", "segments"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        try {
            Load(std::string(R"({"name": "Yard", "components": [)") + c.component + "]}");
            // Reached if the template was accepted. The failure is not fatal, so the remaining
            // cases still run, and SCOPED_TRACE tells which component it was.
            ADD_FAILURE() << "loaded";
        } catch (const TemplateError& e) {
            // Catching TemplateError alone means another kind of exception escapes the loop and
            // fails the test.
            EXPECT_THAT(e.what(), testing::HasSubstr(c.problem));
        }
    }
}

}  // namespace
}  // namespace PhysicsTests
