#pragma once
// Scenes for the physics tests: one frame is one fixed step, so "steps" below
// count both.
#include <string>
#include <vector>

#include "platform/physics/Collider.hpp"
#include "platform/physics/Collision.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/scene/GameObject.hpp"
#include "support/EngineFixture.hpp"

namespace PhysicsTests {

using namespace Platform;

inline constexpr float kStep = 0.02f;

// Writes the physics callbacks its object hears into a shared trace, as
// "<step> <object> <callback> <other object>".
struct Recorder : Component {
    std::vector<std::string>* trace = nullptr;
    const int* step = nullptr;
    std::vector<Collision> collisions;

    void Note(const char* what, const GameObject& other) {
        trace->push_back(std::to_string(*step) + " " + gameObject().Name() + " " + what + " " +
                         other.Name());
    }
    void OnCollisionEnter(const Collision& c) override {
        collisions.push_back(c);
        Note("enter", *c.gameObject);
    }
    void OnTriggerEnter(Collider& other) override { Note("trigger-enter", other.gameObject()); }
    void OnTriggerStay(Collider& other) override { Note("stay", other.gameObject()); }
    void OnTriggerExit(Collider& other) override { Note("exit", other.gameObject()); }
};

class PhysicsTest : public Testing::EngineTest {
protected:
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            ++step;
            engine->Step(kStep);
        }
    }

    GameObject* Box(const char* name, const Vector3& position, const Vector3& size = Vector3(1),
                    GameObject* parent = nullptr) {
        GameObject* o = Create(name, parent);
        o->transform().SetPosition(position);
        o->AddComponent<BoxCollider>()->size = size;
        return o;
    }
    // A dynamic box.
    Rigidbody* Crate(const char* name, const Vector3& position, float mass = 1) {
        Rigidbody* body = Box(name, position)->AddComponent<Rigidbody>();
        body->SetMass(mass);
        return body;
    }
    // A 40 x 40 static slab whose top is at y = 0.
    GameObject* Floor() { return Box("Floor", {0, -0.5f, 0}, {40, 1, 40}); }

    Recorder* Record(GameObject* o) {
        auto* r = o->AddComponent<Recorder>();
        r->trace = &trace;
        r->step = &step;
        return r;
    }

    std::vector<std::string> trace;
    int step = 0;
};

}  // namespace PhysicsTests
