// Order and timing of the component hooks through creation, activation,
// enabling, destruction and scene loads.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "support/EngineFixture.hpp"

using namespace Platform;

namespace {

// Shared by all recorders, so one list shows the order of hooks across objects. It outlives a
// test, which is why the fixture empties it before each one.
std::vector<std::string> journal;

// Writes its hooks to the journal as "tag.Hook". Fixed updates are only counted, and Update and
// LateUpdate are written only when logUpdates is set, so tests can compare the whole journal
// without an entry for every frame.
class Recorder : public Component {
public:
    explicit Recorder(std::string tag = "r") : tag(std::move(tag)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { ++fixedUpdates; }
    void Update() override {
        ++updates;
        if (logUpdates) Note("Update");
    }
    void LateUpdate() override {
        if (logUpdates) Note("LateUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }

    void Note(const char* hook) { journal.push_back(tag + "." + hook); }
    std::string tag;
    bool logUpdates = false;
    int updates = 0;
    int fixedUpdates = 0;
};

class LifecycleTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        journal.clear();
    }
};

using Journal = std::vector<std::string>;

TEST_F(LifecycleTest, AwakeAndOnEnableAtOnceStartBeforeFirstUpdateOfNextFrame) {
    auto* r = Create("a")->AddComponent<Recorder>("a");
    r->logUpdates = true;
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable"}));
    StepFrames(2);
    // Start appears once, ahead of the first Update, and the second frame adds only the two update
    // hooks.
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                                "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsAndUpdatesFromNextFrame) {
    struct Spawner : Component {
        Recorder* spawned = nullptr;
        void Update() override {
            // The check keeps later frames from adding another recorder, which would put more
            // entries in the journal.
            if (!spawned) spawned = gameObject().AddComponent<Recorder>("late");
        }
    };
    auto* spawner = Create("s")->AddComponent<Spawner>();
    StepFrames(1);  // the spawner starts and adds the recorder during its first Update
    ASSERT_NE(spawner->spawned, nullptr);
    // Awake and OnEnable ran inside the spawner's Update, but the newcomer is not joined to the
    // walk already under way; its Start and first Update wait for the next frame.
    EXPECT_EQ(spawner->spawned->updates, 0);
    StepFrames(1);
    EXPECT_EQ(spawner->spawned->updates, 1);
    EXPECT_EQ(journal, (Journal{"late.Awake", "late.OnEnable", "late.Start"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
    GameObject* parent = Create("parent");
    // Switched off before the child exists, so the recorder is added to an object that is inactive
    // through its parent alone.
    parent->SetActive(false);
    GameObject* child = Create("child", parent);
    child->AddComponent<Recorder>("c");
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(journal, (Journal{"c.Awake", "c.OnEnable"}));
    parent->SetActive(false);
    parent->SetActive(true);
    // Awake runs once in a component's life; switching the parent off and on again repeats only
    // OnDisable and OnEnable.
    EXPECT_EQ(journal, (Journal{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentSkipsStartUntilEnabled) {
    GameObject* object = Create("o");
    object->SetActive(false);
    auto* r = object->AddComponent<Recorder>("r");
    // Disabled while its object is still inactive, so no hook has run yet. Activation then brings
    // Awake alone, since Awake depends on the object being active and OnEnable and Start also need
    // the component enabled.
    r->SetEnabled(false);
    object->SetActive(true);
    StepFrames(2);
    EXPECT_EQ(journal, (Journal{"r.Awake"}));
    EXPECT_EQ(r->updates, 0);
    r->SetEnabled(true);
    StepFrames(1);
    EXPECT_EQ(journal, (Journal{"r.Awake", "r.OnEnable", "r.Start"}));
    EXPECT_EQ(r->updates, 1);
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameDestroyImmediateAtOnce) {
    GameObject* a = Create("a");
    a->AddComponent<Recorder>("a");
    GameObject* b = Create("b");
    // The recorder sits on the child, so its entries show that destroying b reaches down the
    // hierarchy.
    Create("b-child", b)->AddComponent<Recorder>("bc");
    // A Ref turns false once its object is gone, so the test can ask about a and b after their
    // destruction without touching the raw pointers.
    Ref<GameObject> aRef(a), bRef(b);
    StepFrames(1);
    journal.clear();

    engine->Destroy(a);
    EXPECT_TRUE(aRef);  // still there for the rest of the frame
    engine->DestroyImmediate(b);
    EXPECT_FALSE(bRef);
    EXPECT_EQ(journal, (Journal{"bc.OnDisable", "bc.OnDestroy"}));
    StepFrames(1);
    EXPECT_FALSE(aRef);
    EXPECT_EQ(engine->Scenes().ActiveScene().RootCount(), 0u);
    // The hooks of a come last although its destruction was asked for first: Destroy waits for the
    // end of the frame, DestroyImmediate does not.
    EXPECT_EQ(journal, (Journal{"bc.OnDisable", "bc.OnDestroy", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, ObjectDestroyingItselfInUpdateIsSafeAndOthersStillUpdate) {
    struct SelfDestroyer : Component {
        // Frees the object that owns the running component, so nothing of this component may be
        // used after the call.
        void Update() override { DestroyImmediate(&gameObject()); }
    };
    Create("doomed")->AddComponent<SelfDestroyer>();
    auto* survivor = Create("survivor")->AddComponent<Recorder>();
    StepFrames(2);
    // Two updates in two frames: the entry that vanished ahead of the survivor in the first frame
    // did not make the walk skip it.
    EXPECT_EQ(survivor->updates, 2);
    EXPECT_EQ(engine->Scenes().ActiveScene().RootCount(), 1u);
}

TEST_F(LifecycleTest, UpdatesFollowEnableOrderAcrossChangesBetweenFrames) {
    // Changes made outside the frame loop (a scene torn down, objects
    // switched off and on) leave the update order as the enable order.
    std::vector<Recorder*> r;
    for (const char* tag : {"a", "b", "c", "d", "e"}) {
        r.push_back(Create(tag)->AddComponent<Recorder>(tag));
        r.back()->logUpdates = true;
    }
    StepFrames(1);
    // Enabling puts a component at the back of the order. From a b c d e, taking out b, c and d
    // leaves a e; then b returns, f is added and d returns, which gives a e b f d.
    r[1]->SetEnabled(false);
    engine->DestroyImmediate(&r[2]->gameObject());
    r[3]->gameObject().SetActive(false);
    r[1]->SetEnabled(true);
    auto* f = Create("f")->AddComponent<Recorder>("f");
    f->logUpdates = true;
    r[3]->gameObject().SetActive(true);
    journal.clear();
    StepFrames(1);
    // Only f is new, so only f has a Start, and it comes before every Update of the frame, even
    // those of components ahead of f in the order.
    EXPECT_EQ(journal, (Journal{"f.Start", "a.Update", "e.Update", "b.Update", "f.Update",
                                "d.Update", "a.LateUpdate", "e.LateUpdate", "b.LateUpdate",
                                "f.LateUpdate", "d.LateUpdate"}));
}

// Types that have only some of the frame hooks, some of them inherited.
struct Noted : Component {
    explicit Noted(std::string tag) : tag(std::move(tag)) {}
    void Note(const char* hook) { journal.push_back(tag + "." + hook); }
    std::string tag;
};
struct UpdateAndLate : Noted {
    using Noted::Noted;
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
};
// Overrides nothing itself; its hooks must be found through the base class.
struct InheritsBoth : UpdateAndLate {
    using UpdateAndLate::UpdateAndLate;
};
struct OnlyFixed : Noted {
    using Noted::Noted;
    void FixedUpdate() override { Note("FixedUpdate"); }
};
struct OnlyLate : Noted {
    using Noted::Noted;
    void LateUpdate() override { Note("LateUpdate"); }
};
// Its override is private, yet a virtual call through Component still reaches it, so the hook must
// be counted or the typed walk would leave this type out.
class PrivateUpdate : public Noted {
public:
    using Noted::Noted;

private:
    void Update() override { Note("Update"); }
};
struct NoHooks : Noted {
    using Noted::Noted;
};
// FrameHooksOf gives a set of bits worked out at compile time from the component's type. A type
// with no frame hooks gives 0, so no walk needs to visit it.
static_assert(FrameHooksOf<NoHooks>() == 0);
static_assert(FrameHooksOf<OnlyFixed>() == kFixedUpdateHook);
static_assert(FrameHooksOf<InheritsBoth>() == (kUpdateHook | kLateUpdateHook));
static_assert(FrameHooksOf<PrivateUpdate>() & kUpdateHook);
static_assert(FrameHooksOf<Recorder>() == kAllFrameHooks);

TEST_F(LifecycleTest, EachFrameHookReachesItsTypesInEnableOrder) {
    GameObject* o = Create("o");
    // Added first but last to be heard of among the first entries of each hook: order of enabling
    // counts within one hook, while the hooks themselves run fixed, update, late.
    o->AddComponent<OnlyLate>("late");
    o->AddComponent<InheritsBoth>("inherits");
    o->AddComponent<NoHooks>("none");
    o->AddComponent<OnlyFixed>("fixed");
    o->AddComponent<PrivateUpdate>("private");
    // Made without its type at hand: walked for every hook.
    o->AddComponent(std::make_unique<UpdateAndLate>("untyped"));
    o->AddComponent<UpdateAndLate>("both");
    StepFrames(1);
    // Drops the entries of the first frame, so the comparison below covers one full frame alone.
    journal.clear();
    StepFrames(1);  // takes the first fixed step
    EXPECT_EQ(journal, (Journal{"fixed.FixedUpdate", "inherits.Update", "private.Update",
                                "untyped.Update", "both.Update", "late.LateUpdate",
                                "inherits.LateUpdate", "untyped.LateUpdate", "both.LateUpdate"}));
}

TEST_F(LifecycleTest, AWalkSkipsWhatAnEarlierHookOfTheFrameDisabledOrDestroyed) {
    struct Switcher : Component {
        Component* disable = nullptr;
        GameObject* destroy = nullptr;
        void Update() override {
            // The destroy pointer doubles as a flag: it is cleared after use, so the switcher acts
            // in one frame only and never destroys the same object twice.
            if (!destroy) return;
            disable->SetEnabled(false);
            DestroyImmediate(destroy);
            destroy = nullptr;
        }
    };
    auto* switcher = Create("s")->AddComponent<Switcher>();
    auto* late = Create("l")->AddComponent<OnlyLate>("late");
    auto* both = Create("b")->AddComponent<UpdateAndLate>("both");
    Create("k")->AddComponent<OnlyLate>("kept");
    switcher->disable = late;
    switcher->destroy = &both->gameObject();
    StepFrames(1);
    // The switcher updates first, so "both" is gone before its own Update and "late" is off before
    // the LateUpdate walk. Neither leaves an entry.
    EXPECT_EQ(journal, (Journal{"kept.LateUpdate"}));
    late->SetEnabled(true);
    journal.clear();
    StepFrames(1);
    // Being enabled again moves "late" behind "kept", though it was created earlier.
    EXPECT_EQ(journal, (Journal{"kept.LateUpdate", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, HooksThatDestroySiblingsDoNotDerailTheWalk) {
    // The first child's hooks destroy the second child outright.
    struct Killer : Component {
        GameObject* victim = nullptr;
        void OnEnable() override {
            // A Killer without a victim does nothing, which lets AddComponent come before the
            // victim is set.
            if (victim) DestroyImmediate(victim);
        }
        void OnDestroy() override {
            if (victim) DestroyImmediate(victim);
        }
    };
    GameObject* parent = Create("parent");
    // Keeps the hooks from running while the children are set up; otherwise the Killer would be
    // enabled before it had a victim.
    parent->SetActive(false);
    GameObject* first = Create("first", parent);
    GameObject* second = Create("second", parent);
    GameObject* third = Create("third", parent);
    first->AddComponent<Killer>()->victim = second;
    second->AddComponent<Recorder>("second");
    third->AddComponent<Recorder>("third");
    parent->SetActive(true);
    // The second child is destroyed by the first one's OnEnable before activation reaches it, so
    // it never wakes and has no entries. The walk still goes on to the third.
    EXPECT_EQ(journal, (Journal{"third.Awake", "third.OnEnable"}));
    EXPECT_EQ(parent->ChildCount(), 2u);

    GameObject* fourth = Create("fourth", parent);
    fourth->AddComponent<Recorder>("fourth");
    // The old victim no longer exists, so the pointer has to be replaced before OnDestroy reads
    // it.
    first->GetComponent<Killer>()->victim = third;
    journal.clear();
    engine->DestroyImmediate(parent);
    // The whole subtree is disabled before anything in it is destroyed. The first child's
    // OnDestroy then destroys the third outright, and the walk over the children must not destroy
    // it again: each hook appears once.
    EXPECT_EQ(journal, (Journal{"third.OnDisable", "fourth.OnDisable", "third.OnDestroy",
                                "fourth.OnDestroy"}));
}

TEST_F(LifecycleTest, HierarchyQueriesFollowHierarchyOrderAndActivity) {
    GameObject* root = Create("root");
    GameObject* first = Create("first", root);
    GameObject* deep = Create("deep", first);
    GameObject* second = Create("second", root);
    first->AddComponent<Recorder>("first");
    deep->AddComponent<Recorder>("deep");
    second->AddComponent<Recorder>("second");
    // Also makes "deep" inactive in the hierarchy, so searches that skip inactive objects find
    // only "second".
    first->SetActive(false);

    auto tags = [](const std::vector<Recorder*>& list) {
        std::vector<std::string> out;
        for (auto* r : list) out.push_back(r->tag);
        return out;
    };
    EXPECT_EQ(tags(root->GetComponentsInChildren<Recorder>()), (Journal{"second"}));
    // Passing true includes inactive objects. The order is depth first: a child comes right after
    // its parent and before the parent's next sibling.
    EXPECT_EQ(tags(root->GetComponentsInChildren<Recorder>(true)),
              (Journal{"first", "deep", "second"}));
    EXPECT_EQ(root->GetComponentInChildren<Recorder>()->tag, "second");
    // The search starts at the object itself, so "deep" finds its own recorder and not that of
    // "first".
    EXPECT_EQ(deep->GetComponentInParent<Recorder>(true)->tag, "deep");
    // Find takes a path that starts below the object it is called on, while Path includes the
    // root's own name.
    EXPECT_EQ(root->Find("first/deep"), deep);
    EXPECT_EQ(deep->Path(), "root/first/deep");
    EXPECT_EQ(engine->FindObjectOfType<Recorder>()->tag, "second");
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPoseAndFollowsParentActivity) {
    GameObject* parent = Create("parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetRotation(Euler({0, 90, 0}));
    GameObject* child = Create("child");
    child->transform().SetPosition({1, 2, 3});
    child->SetParent(parent);
    EXPECT_NEAR(Distance(child->transform().Position(), {1, 2, 3}), 0, 1e-4);
    // The offset from the parent in world space is (1 - 10, 2, 3) = (-9, 2, 3). Undoing the
    // parent's quarter turn about y gives (-3, 2, -9), the local position that leaves the child
    // where it was.
    EXPECT_NEAR(Distance(child->transform().LocalPosition(), {-3, 2, -9}), 0, 1e-4);

    child->AddComponent<Recorder>("c");
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    // Leaving an inactive parent makes the child active again at once, which accounts for the last
    // OnEnable in the journal.
    child->SetParent(nullptr);
    EXPECT_TRUE(child->ActiveInHierarchy());
    EXPECT_EQ(journal, (Journal{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTimeAtFiftyPerSecond) {
    auto* r = Create("r")->AddComponent<Recorder>();
    StepFrames(1);  // Start
    // Counting from here leaves out whatever the starting frame did.
    const int before = r->fixedUpdates;
    StepFrames(60);
    // Sixty frames bring 50 fixed steps at normal speed. The same number at half speed adds 25,
    // for 75 in total, and at time scale 0 adds none.
    EXPECT_EQ(r->fixedUpdates - before, 50);
    Time::SetTimeScale(0.5f);
    StepFrames(60);
    EXPECT_EQ(r->fixedUpdates - before, 75);
    Time::SetTimeScale(0);
    StepFrames(60);
    EXPECT_EQ(r->fixedUpdates - before, 75);
}

TEST_F(LifecycleTest, SceneLoadKeepsOnlyPersistentObjects) {
    GameObject* keep = Create("keep");
    keep->AddComponent<Recorder>("keep");
    Create("drop")->AddComponent<Recorder>("drop");
    engine->DontDestroyOnLoad(keep);
    // A source has a prepare step and a build step. With a null prepare step there is nothing to
    // load first, and the build step simply fills the new scene.
    engine->Scenes().Register("Next", {nullptr, [](Scene& scene, const std::shared_ptr<void>&) {
                                           scene.AddRoot(std::make_unique<GameObject>("fresh"));
                                       }});
    journal.clear();
    ASSERT_TRUE(engine->Scenes().LoadScene("Next"));
    // The kept object gets no hooks at all: it is carried over, not disabled and enabled again.
    EXPECT_EQ(journal, (Journal{"drop.OnDisable", "drop.OnDestroy"}));
    EXPECT_EQ(engine->Scenes().ActiveScene().Name(), "Next");
    EXPECT_EQ(engine->Scenes().ActiveScene().Root(0)->Name(), "fresh");
    EXPECT_TRUE(keep->IsAlive());
    EXPECT_EQ(engine->FindObjectOfType<Recorder>()->tag, "keep");
}

TEST_F(LifecycleTest, BackgroundLoadIsHeldBackUntilActivationIsAllowed) {
    // Atomic because the prepare step can run on a worker while the test reads the flag.
    std::atomic<bool> prepared{false};
    engine->Scenes().Register(
        "Level", {[&prepared] {
                      prepared = true;
                      return std::static_pointer_cast<void>(std::make_shared<int>(7));
                  },
                  [](Scene& scene, const std::shared_ptr<void>& data) {
                      auto object = std::make_unique<GameObject>(
                          "built-" + std::to_string(*std::static_pointer_cast<int>(data)));
                      scene.AddRoot(std::move(object));
                  }});
    Create("old");
    auto op = engine->Scenes().LoadSceneAsync("Level");
    ASSERT_TRUE(op);
    // Set before any frame is stepped, or the first frame could already activate the scene.
    op->allowSceneActivation = false;
    EXPECT_EQ(op->Progress(), 0.0f);
    StepFrames(3);
    EXPECT_TRUE(prepared);
    // Preparation is finished, but progress stops at 0.9 while activation is held back; the rest
    // comes only with the switch of scenes.
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(engine->Scenes().ActiveScene().Root(0)->Name(), "old");
    // Prepared data is not enough: the answer also depends on allowSceneActivation, and it changes
    // as soon as that flag is set, with no frame in between.
    EXPECT_FALSE(engine->Scenes().ActivatesNextFrame());
    op->allowSceneActivation = true;
    EXPECT_TRUE(engine->Scenes().ActivatesNextFrame());
    StepFrames(1);
    EXPECT_FALSE(engine->Scenes().ActivatesNextFrame());
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    // The 7 in the name was made by the prepare step, so its result reached the build step through
    // the untyped shared pointer.
    EXPECT_EQ(engine->Scenes().ActiveScene().Root(0)->Name(), "built-7");
}

TEST_F(LifecycleTest, ABackgroundLoadOfAPreparedSourceActivatesOnTheSameFrameWithoutAWorker) {
    struct Case {
        const char* name;
        bool alreadyPrepared;
    };
    for (const Case c : {Case{"prepared on a worker", false}, Case{"prepared before", true}}) {
        SCOPED_TRACE(c.name);
        std::atomic<int> prepares{0};
        SceneSource source{
            [&prepares] {
                ++prepares;
                return std::static_pointer_cast<void>(std::make_shared<int>(7));
            },
            [](Scene& scene, const std::shared_ptr<void>& data) {
                scene.AddRoot(std::make_unique<GameObject>(
                    "built-" + std::to_string(*std::static_pointer_cast<int>(data))));
            }};
        // A null result means nothing is ready yet, and the load falls back to the prepare step.
        source.alreadyPrepared = [&c]() -> std::shared_ptr<void> {
            return c.alreadyPrepared ? std::make_shared<int>(7) : nullptr;
        };
        engine->Scenes().Register("Level", std::move(source));
        Create("old");
        auto op = engine->Scenes().LoadSceneAsync("Level");
        ASSERT_TRUE(op);
        EXPECT_FALSE(op->IsDone());  // never within the request's own frame
        // Both rows must give the same answer here and finish on the same frame. Only the count of
        // prepare calls at the end tells them apart: 1 without ready data, 0 with it.
        EXPECT_TRUE(engine->Scenes().ActivatesNextFrame());
        StepFrames(1);
        EXPECT_TRUE(op->IsDone());
        EXPECT_EQ(engine->Scenes().ActiveScene().Root(0)->Name(), "built-7");
        EXPECT_EQ(prepares.load(), c.alreadyPrepared ? 0 : 1);
    }
}

TEST_F(LifecycleTest, FailedSceneLoadKeepsTheOldSceneAndSaysWhy) {
    // The build step can be null because the prepare step throws before it would be needed.
    engine->Scenes().Register("Broken", {[]() -> std::shared_ptr<void> {
                                             throw std::runtime_error("levels/broken.json: bad");
                                         },
                                         nullptr});
    Create("old");
    auto op = engine->Scenes().LoadSceneAsync("Broken");
    StepFrames(1);
    // A failed load also counts as done, so IsDone does not mean success; the caller has to look
    // at Error as well.
    EXPECT_TRUE(op->IsDone());
    EXPECT_NE(op->Error().find("levels/broken.json"), std::string::npos);
    EXPECT_EQ(engine->Scenes().ActiveScene().Root(0)->Name(), "old");
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Scene 'Broken' failed to load: levels/broken.json: bad"));
    // An unknown name gives no operation at all, so callers must check the pointer before they use
    // it.
    EXPECT_EQ(engine->Scenes().LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Scene 'Nowhere' is not registered"));
}

TEST_F(LifecycleTest, FailingHookIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    // Created before the recorder, so its exception is thrown ahead of the recorder's Update in
    // both frames, and two updates there show the walk went on.
    Create("bad")->AddComponent<Thrower>();
    auto* r = Create("good")->AddComponent<Recorder>();
    StepFrames(2);
    EXPECT_EQ(r->updates, 2);
    // The message names the object, the component's type, the hook and the text of the exception.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "bad (Thrower) failed in Update: boom"));
}

}  // namespace

TEST_F(LifecycleTest, AnApplicationPauseIsToldOncePerChange) {
    Create("a")->AddComponent<Recorder>("a");
    StepFrames(1);
    journal.clear();
    // Minimised, then closed while away; back, and back again.
    for (const bool paused : {true, true, false, false, true}) engine->SendApplicationPause(paused);
    // Only a change of state reaches the components: of the five calls, the second and fourth
    // repeat the state before them and add nothing.
    EXPECT_EQ(journal, (Journal{"a.Pause", "a.Resume", "a.Pause"}));
    EXPECT_TRUE(engine->ApplicationPaused());
}
