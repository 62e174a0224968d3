/*
 * Supplies components that take their fields from a template in Read and, in several cases, note
 * in Awake what was already set by then, so a test can tell the two moments apart. TemplateTest
 * starts the engine and then registers the components under the names that the JSON uses, which
 * has to happen before a template naming them is loaded. Tests read from the fixture directory or
 * write into a TempAssets, and hand its root to a TemplateLibrary. The static counters are shared
 * by the whole process and never reset, so they are compared with a value taken earlier in the
 * same test.
 */
#pragma once
// Small components with one of each kind of authored field, and a throwaway
// asset directory for templates written by the tests themselves.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/scene/Layers.hpp"
#include "platform/templates/ComponentRegistry.hpp"
#include "support/EngineFixture.hpp"

namespace TemplateTests {

using namespace Platform;

enum class Gait { Walk, Run, Swim };

class Walker : public Component {
public:
    int steps = 1;
    float speed = 2.5f;
    double weight = 1.0;
    bool loud = false;
    std::string label = "walker";
    Vector2 size{1, 1};
    Vector3 offset{0, 0, 0};
    Quaternion facing = IdentityRotation();
    Color tint = Colors::White;
    Gait gait = Gait::Walk;
    // Not empty by default, so that an authored empty list can be told from a list that was left
    // out.
    std::vector<int> waypoints{7};
    std::vector<Gait> gaits;
    // No template sets this. It stays -1 until Awake copies the steps, so -1 means that the walker
    // never woke.
    int stepsInAwake = -1;

    void Read(FieldReader& fields) {
        fields.Field("steps", steps);
        fields.Field("speed", speed);
        fields.Field("weight", weight);
        fields.Field("loud", loud);
        fields.Field("label", label);
        fields.Field("size", size);
        fields.Field("offset", offset);
        fields.Field("facing", facing);
        fields.Field("tint", tint);
        fields.Enum("gait", gait, {{"Walk", Gait::Walk}, {"Run", Gait::Run}, {"Swim", Gait::Swim}});
        fields.Field("waypoints", waypoints);
        // The list names only Walk and Run, while the single gait above also takes Swim: the
        // accepted names belong to the field and not to the enum.
        fields.Enum("gaits", gaits, {{"Walk", Gait::Walk}, {"Run", Gait::Run}});
    }
    void Awake() override { stepsInAwake = steps; }
};

class Grabbable : public Component {
public:
    float force = 50;
    void Read(FieldReader& fields) { fields.Field("force", force); }
};

class Grip : public Component {
public:
    float radius = 0.5f;
    void Read(FieldReader& fields) { fields.Field("radius", radius); }
};

class Spawner : public Component {
public:
    std::string levelTemplate;
    int count = 1;
    bool awoken = false;
    void Read(FieldReader& fields) {
        fields.Required("levelTemplate", levelTemplate);
        // The default of 1 stays when the template does not mention the count.
        fields.Field("count", count);
    }
    void Awake() override { awoken = true; }
};

// No authored fields, so no Read. Counts its instances and wake-ups, to show
// what a failed build leaves behind.
class Marker : public Component {
public:
    // Raised by the constructor and lowered by the destructor. When it is unchanged after a failed
    // build, every marker made on the way has been destroyed again.
    static inline std::atomic<int> alive{0};
    static inline std::atomic<int> awakes{0};
    Marker() { ++alive; }
    ~Marker() override { --alive; }
    void Awake() override { ++awakes; }
};

class Follower : public Component {
public:
    GameObject* target = nullptr;
    Grip* grip = nullptr;
    std::vector<GameObject*> path;
    std::vector<Grip*> grips;
    static inline std::atomic<int> awakes{0};
    std::string targetInAwake;
    float gripRadiusInAwake = -1;

    // The pointers are only bound once the whole tree exists, since a path may lead to an object
    // that is built later. They must not be used in here. Awake is the first place where they can
    // be.
    void Read(FieldReader& fields) {
        fields.Reference("target", target);
        fields.Reference("grip", grip);
        fields.Reference("path", path);
        fields.Reference("grips", grips);
    }
    void Awake() override {
        ++awakes;
        // Both references are optional. Without them the notes keep their starting values, an
        // empty path and -1.
        if (target) targetInAwake = target->Path();
        if (grip) gripRadiusInAwake = grip->radius;
    }
};

// Runs before each test that uses the fixture, so the same names are registered many times in one
// process. The layer number 8 is also what the tests expect to read back.
inline void RegisterTestComponents() {
    ComponentRegistry::Register<Walker>("Walker");
    ComponentRegistry::Register<Grabbable>("Grabbable");
    ComponentRegistry::Register<Grip>("Grip");
    ComponentRegistry::Register<Spawner>("Spawner");
    ComponentRegistry::Register<Marker>("Marker");
    ComponentRegistry::Register<Follower>("Follower");
    Layers::Define("CanClimb", 8);
}

inline std::filesystem::path FixtureRoot() {
    return std::filesystem::path(LURKWOOD_TEST_DATA) / "templates";
}

// A fresh directory of template files, removed again at the end of the test.
class TempAssets {
public:
    // The process id keeps test programs that run side by side apart, and the counter does the
    // same for several directories within one test. The test's name is only there when a test is
    // running, otherwise an x takes its place.
    TempAssets() {
        static std::atomic<int> counter{0};
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        root = std::filesystem::temp_directory_path() /
               ("lurkwood-templates-" + std::to_string(::getpid()) + "-" +
                (test ? std::string(test->name()) : std::string("x")) + "-" +
                std::to_string(counter++));
        // A process id can come round again, so files left by an earlier run are cleared before
        // the directory is used.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    ~TempAssets() {
        // With an error code the removal reports failure without throwing, which a destructor must
        // not do.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    // A copy would remove the directory while the original still uses it.
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    // Creates missing folders on the way and replaces the whole text of an existing file. The
    // stream is a temporary that closes at the end of its statement, so the text is on file before
    // a library reads it.
    void Write(const std::string& relative, const std::string& text) const {
        const std::filesystem::path path = root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    std::filesystem::path root;
};

class TemplateTest : public Testing::EngineTest {
protected:
    // A fixture derived from this one that has its own SetUp must call this version, or its
    // templates will name components that nobody registered.
    void SetUp() override {
        Testing::EngineTest::SetUp();
        RegisterTestComponents();
    }
};

}  // namespace TemplateTests
