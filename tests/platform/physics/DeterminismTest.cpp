// The same scene stepped in two fresh engines ends bit for bit the same,
// callbacks included.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "PhysicsFixture.hpp"
#include "platform/physics/ConfigurableJoint.hpp"
#include "platform/physics/FixedJoint.hpp"
#include "platform/physics/Rope.hpp"

namespace PhysicsTests {
namespace {

// Builds one fixed scene in an engine of its own, steps it and boils the result down to an Outcome
// that can be compared exactly. RunScene collects callbacks in the trace while stepping, then
// feeds the final poses of the bodies and the rope's points through Mix into the hash. The test
// runs it twice with the same input and once with one body shifted a little.
struct Outcome {
    std::uint64_t hash = 14695981039346656037ull;
    std::vector<std::string> trace;
};

void Mix(std::uint64_t& hash, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Each byte is xored in before the multiplication, so the order of the bytes counts as well as
    // their values. The unsigned product wraps around on overflow, which is well defined.
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
}

// A crowded little level: crates, capsules and balls tumbling onto a floor
// among walls, a rope, a fixed pair and a driven joint, a trigger area.
Outcome RunScene(float nudge, int steps) {
    Outcome out;
    Engine engine;
    int step = 0;
    auto box = [&](const char* name, const Vector3& at, const Vector3& size) {
        GameObject* o = engine.CreateGameObject(name);
        o->transform().SetPosition(at);
        o->AddComponent<BoxCollider>()->size = size;
        return o;
    };
    auto record = [&](GameObject* o) {
        auto* r = o->AddComponent<Recorder>();
        r->trace = &out.trace;
        r->step = &step;
    };
    record(box("Floor", {0, -0.5f, 0}, {30, 1, 30}));
    box("WallA", {0, 1, 4}, {8, 2, 0.5f});
    box("WallB", {4, 1, 0}, {0.5f, 2, 8});
    GameObject* area = box("Area", {-3, 0.5f, -3}, {3, 1, 3});
    area->GetComponent<Collider>()->isTrigger = true;
    record(area);
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 24; ++i) {
        // Spreads the bodies over five columns, three depths and rising rows; the nudge reaches
        // body 7 alone. That one starts at x = -4 + 2 * 1.7 + nudge, y = 2 + 1.3 = 3.3, z = -4 +
        // 2.1 = -1.9.
        const Vector3 at(-4.0f + (i % 5) * 1.7f + nudge * (i == 7), 2.0f + (i / 5) * 1.3f,
                         -4.0f + (i % 3) * 2.1f);
        GameObject* o = engine.CreateGameObject("Body" + std::to_string(i));
        o->transform().SetPosition(at);
        o->transform().SetRotation(Euler({i * 13.0f, i * 29.0f, i * 7.0f}));
        if (i % 3 == 0) o->AddComponent<BoxCollider>();
        if (i % 3 == 1) o->AddComponent<CapsuleCollider>()->direction = i % 2 ? 0 : 1;
        if (i % 3 == 2) o->AddComponent<SphereCollider>()->radius = 0.4f;
        auto* body = o->AddComponent<Rigidbody>();
        body->SetMass(1.0f + i % 4);
        bodies.push_back(body);
        record(o);
    }
    auto* rope = engine.CreateGameObject("Rope")->AddComponent<Rope>();
    rope->attachments = {{bodies[0], {}}, {bodies[4], {}}};
    rope->restLength = 8;
    bodies[10]->gameObject().AddComponent<FixedJoint>()->connectedBody = bodies[11];
    auto* drive = bodies[20]->gameObject().AddComponent<ConfigurableJoint>();
    // Linear motion is locked by default. Freed, the body can fall with the others while the drive
    // only turns it.
    drive->xMotion = drive->yMotion = drive->zMotion = JointMotion::Free;
    drive->angularXDrive = drive->angularYZDrive = {200, 5};
    drive->targetRotation = Euler({0, 90, 0});
    // The loop counts in the variable the recorders point to, so each trace line carries the step
    // it happened in.
    for (step = 1; step <= steps; ++step) engine.Step(kStep);
    for (Rigidbody* b : bodies) {
        const Vector3 p = b->transform().Position();
        const Quaternion q = b->transform().Rotation();
        // Raw bytes rather than rounded values, so that a difference in the last bit changes the
        // hash.
        Mix(out.hash, &p, sizeof p);
        Mix(out.hash, &q, sizeof q);
    }
    for (const Vector3& p : rope->Points()) Mix(out.hash, &p, sizeof p);
    return out;
}

TEST(PhysicsDeterminism, TheSameSceneEndsBitForBitTheSame) {
    const Outcome first = RunScene(0, 200);
    const Outcome second = RunScene(0, 200);
    EXPECT_EQ(first.hash, second.hash);
    EXPECT_EQ(first.trace, second.trace);
    // Two empty traces would be equal too; this makes sure there was something to compare.
    EXPECT_GT(first.trace.size(), 30u) << "the scene has plenty going on";
    // The hash does see the bodies: a nudge of one changes it.
    EXPECT_NE(RunScene(0.001f, 200).hash, first.hash);
}

}  // namespace
}  // namespace PhysicsTests
