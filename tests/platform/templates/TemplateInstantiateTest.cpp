// Turning templates into live objects: hooks, failure without leftovers,
// scenes made from templates, loading off the main thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "platform/templates/Instantiate.hpp"
#include "platform/templates/TemplateError.hpp"
#include "platform/templates/TemplateLibrary.hpp"
#include "platform/templates/TemplateSceneSource.hpp"
#include "platform/templates/TemplateTestSupport.hpp"

namespace TemplateTests {
namespace {

// Follows the path one name at a time, taking the first child that matches: "Cart/Load" goes to
// Cart, then to Load below it. An empty path gives the root itself. A name that is not there
// throws, so an outdated path fails the test at once. The reference points into the caller's tree
// and holds only while that tree and its child lists stay as they are.
TemplateNode& NodeAt(TemplateNode& root, std::string_view path) {
    TemplateNode* node = &root;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        auto it = std::find_if(node->children.begin(), node->children.end(),
                               [part](const TemplateNode& c) { return c.name == part; });
        if (it == node->children.end()) throw std::runtime_error("no node " + std::string(part));
        node = &*it;
        // The last name has no slash after it, so slash is npos and npos + 1 would wrap to 0. The
        // substring would then be the same name again, looked up below itself, hence the explicit
        // empty view that ends the loop.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return *node;
}

// Searches each component of the given type until one has the field, so a second component of that
// type is tried when the first lacks it. The result can be written to, which lets a test spoil one
// value in its own copy of a tree.
TemplateField& FieldAt(TemplateNode& root, std::string_view path, std::string_view type,
                       std::string_view field) {
    for (TemplateComponent& c : NodeAt(root, path).components)
        if (c.type == type)
            for (TemplateField& f : c.fields)
                if (f.name == field) return f;
    throw std::runtime_error("no field " + std::string(field));
}

using TemplateInstantiate = TemplateTest;

// The components note in Awake what they could see at that moment. The checks on those notes
// therefore prove that fields were read and references bound before the first wake-up, which a
// look at the finished objects could not show.
TEST_F(TemplateInstantiate, AwakeSeesAuthoredFieldsAndReferences) {
    TemplateLibrary library(FixtureRoot());
    GameObject* level = Instantiate(*library.Load("levels/Level_1_03"));

    ASSERT_EQ(engine->Scenes().ActiveScene().RootCount(), 1u);
    EXPECT_EQ(engine->Scenes().ActiveScene().Root(0), level);
    EXPECT_TRUE(level->ActiveInHierarchy());
    EXPECT_EQ(level->GetComponent<Walker>()->stepsInAwake, 4);
    EXPECT_EQ(level->GetComponent<Follower>()->targetInAwake, "Level_1_03/Crate 2");
    const Follower* label = level->Find("Crate 2/Label")->GetComponent<Follower>();
    EXPECT_EQ(label->targetInAwake, "Level_1_03/Crate 2/Handle");
    // Taken from the grip that the label refers to, so the override must already have reached that
    // other component when the label woke.
    EXPECT_FLOAT_EQ(label->gripRadiusInAwake, 0.2f);  // the level's override, not the prefab's
    EXPECT_TRUE(level->Find("Cart")->GetComponent<Spawner>()->awoken);
    EXPECT_FALSE(level->Find("Cart/Flag")->ActiveInHierarchy());
}

// The holder stands at x = 10 and the handle sits one unit up inside the crate, so the handle ends
// at (10, 1, 0). Had the crate kept its world pose instead, the handle would stay at x = 0.
TEST_F(TemplateInstantiate, UnderAParentKeepsTheLocalPose) {
    TemplateLibrary library(FixtureRoot());
    GameObject* holder = Create("Holder");
    holder->transform().SetLocalPosition({10, 0, 0});
    GameObject* crate = Instantiate(*library.Load("prefabs/crate"), holder);

    EXPECT_EQ(crate->Parent(), holder);
    EXPECT_EQ(engine->Scenes().ActiveScene().RootCount(), 1u);
    EXPECT_EQ(crate->Find("Handle")->transform().Position(), Vector3(10, 1, 0));
    // The path begins with the holder, so the crate was already attached to its parent when its
    // components woke.
    EXPECT_EQ(crate->Find("Label")->GetComponent<Follower>()->targetInAwake, "Holder/Crate/Handle");
}

TEST_F(TemplateInstantiate, AFailedBuildLeavesNothingBehind) {
    TemplateLibrary library(FixtureRoot());
    const auto level = library.Load("levels/Level_1_03");
    struct Breakage {
        const char* title;
        const char* path;
        const char* type;
        const char* field;
        nlohmann::json value;
        const char* reason;
    };
    // One fails while components are read, one only once the whole tree exists.
    const Breakage breakages[] = {
        {"bad value", "Cart/Load", "Grabbable", "force", "heavy", "expected a number"},
        {"dangling reference", "Crate/Label", "Follower", "target", "Nowhere", "no object"},
    };
    // Gives the scene one root before any build, so the count of 1 below means both that the
    // failed tree is gone and that an unrelated object was left alone.
    Create("Survivor");
    for (const Breakage& b : breakages) {
        SCOPED_TRACE(b.title);
        // A copy for each round. The library hands out a shared, constant template, and the first
        // breakage must not still be present in the second round.
        TemplateNode broken = level->Root();
        FieldAt(broken, b.path, b.type, b.field).value = b.value;
        const Template source("broken", level->File(), std::move(broken));
        // The counters belong to the whole process and carry over from earlier tests, so only the
        // difference from here on means something.
        const int markers = Marker::alive;
        const int awakes = Follower::awakes;

        try {
            Instantiate(source);
            // Does not leave the test the way a fatal failure would, so the leftovers are still
            // counted and the next breakage still gets its turn.
            ADD_FAILURE() << "instantiated";
        } catch (const TemplateError& e) {
            EXPECT_EQ(e.field, b.field);
            EXPECT_NE(e.reason.find(b.reason), std::string::npos) << e.reason;
        }
        EXPECT_EQ(engine->Scenes().ActiveScene().RootCount(), 1u);
        EXPECT_EQ(Marker::alive, markers);
        // Holds for the dangling reference too, where every object already exists: references are
        // bound before any component wakes, so a failure there comes without a single Awake.
        EXPECT_EQ(Follower::awakes, awakes);
    }
}

using TemplateScenes = TemplateTest;

TEST_F(TemplateScenes, LoadSceneBuildsTheTemplateAsTheSceneRoot) {
    TemplateLibrary library(FixtureRoot());
    engine->Scenes().Register("GameScene", TemplateSceneSource(library, "scenes/GameScene"));
    ASSERT_TRUE(engine->Scenes().LoadScene("GameScene"));

    Scene& scene = engine->Scenes().ActiveScene();
    EXPECT_EQ(scene.Name(), "GameScene");
    ASSERT_EQ(scene.RootCount(), 1u);
    GameObject* root = scene.Root(0);
    EXPECT_EQ(root->Name(), "GameScene");
    EXPECT_EQ(root->GetComponent<Spawner>()->count, 2);
    EXPECT_TRUE(root->GetComponent<Spawner>()->awoken);
    EXPECT_NE(root->Find("Camera"), nullptr);
    EXPECT_EQ(root->Find("Crate/Label")->GetComponent<Follower>()->targetInAwake,
              "GameScene/Crate/Handle");
}

TEST_F(TemplateScenes, ABrokenSceneFailsBeforeTheCurrentOneIsTornDown) {
    TempAssets assets;
    // Only the trial build can find this: the reference leads nowhere.
    assets.Write("scenes/Broken.json", R"({
      "components": [ { "type": "Follower", "target": "Nowhere" } ] })");
    TemplateLibrary library(assets.root);
    engine->Scenes().Register("Broken", TemplateSceneSource(library, "scenes/Broken"));
    // Stands for the current scene. It must outlive both failed loads below, which run one after
    // the other on the same engine.
    GameObject* kept = Create("Kept");

    for (const bool async : {false, true}) {
        SCOPED_TRACE(async ? "async" : "sync");
        // Forgets what the previous round logged, so the count of one error below belongs to this
        // way of loading alone.
        log.Clear();
        if (async) {
            auto op = engine->Scenes().LoadSceneAsync("Broken");
            // The broken scene still yields an operation. Its failure only shows in Error() once
            // the operation is done, whereas the direct load reports it through its return value.
            ASSERT_NE(op, nullptr);
            StepFrames(2);
            EXPECT_TRUE(op->IsDone());
            EXPECT_NE(op->Error().find("field 'target'"), std::string::npos) << op->Error();
        } else {
            EXPECT_FALSE(engine->Scenes().LoadScene("Broken"));
        }
        const auto errors = log.Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("scenes/Broken.json: object 'Broken', component 'Follower'"),
                  std::string::npos)
            << errors[0];
        EXPECT_TRUE(kept->IsAlive());
        EXPECT_EQ(engine->Scenes().ActiveScene().Root(0), kept);
    }
}

TEST_F(TemplateScenes, LoadsInTheBackground) {
    // Loaded before, the template is handed over as it is, with no worker.
    for (const bool loadedBefore : {false, true}) {
        SCOPED_TRACE(loadedBefore ? "loaded before" : "loaded by the scene");
        TemplateLibrary library(FixtureRoot());
        // Loaded only looks up what this library holds and loads nothing. In the second round
        // another library has already loaded the same scene, and the answer here is still null.
        EXPECT_EQ(library.Loaded("scenes/GameScene"), nullptr);
        // Loaded with the ending .json and looked up without it: both spellings must lead to the
        // same entry. In the first round the lookup compares null with null.
        const auto before = loadedBefore ? library.Load("scenes/GameScene.json") : nullptr;
        EXPECT_EQ(library.Loaded("scenes/GameScene"), before);
        engine->Scenes().Register("GameScene", TemplateSceneSource(library, "scenes/GameScene"));
        auto op = engine->Scenes().LoadSceneAsync("GameScene");
        ASSERT_NE(op, nullptr);
        StepFrames(2);
        ASSERT_TRUE(op->IsDone());
        EXPECT_TRUE(op->Error().empty()) << op->Error();
        ASSERT_EQ(engine->Scenes().ActiveScene().RootCount(), 1u);
        EXPECT_TRUE(engine->Scenes().ActiveScene().Root(0)->GetComponent<Spawner>()->awoken);
        // In the first round nothing but the scene load can have put the template there, so
        // loading in the background fills the library's cache as well.
        EXPECT_NE(library.Loaded("scenes/GameScene"), nullptr);
    }
}

TEST_F(TemplateScenes, ConcurrentLoadsShareOneTemplate) {
    TemplateLibrary library(FixtureRoot());
    constexpr int kThreads = 4;
    // Sized before the threads start, with two slots for each: thread 3 writes 6 and 7. No two
    // threads touch the same slot and the vector never grows, so the results need no lock.
    std::vector<std::shared_ptr<const Template>> loaded(kThreads * 2);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&library, &loaded, i] {
            loaded[i * 2] = library.Load("levels/Level_1_03");
            loaded[i * 2 + 1] = library.Load("scenes/GameScene");
        });
    // The slots may only be read once every thread has ended.
    for (std::thread& t : threads) t.join();
    for (int i = 0; i < kThreads; ++i) {
        // Compares pointers, not contents: threads that ask for the same name at once must get one
        // and the same template, not equal copies.
        EXPECT_EQ(loaded[i * 2], loaded[0]);
        EXPECT_EQ(loaded[i * 2 + 1], loaded[1]);
    }
    EXPECT_EQ(library.Load("levels/Level_1_03"), loaded[0]);
}

}  // namespace
}  // namespace TemplateTests
