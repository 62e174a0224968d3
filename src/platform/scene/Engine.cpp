/*
 * Runs the frame loop and takes components through awake, enable, start, update, disable and
 * destroy. Step advances the clock, updates the scenes, then runs starts, fixed steps, input,
 * updates, routines, tweens, late updates and queued destroys. Live components sit in the lists of
 * the frame hooks they use and remember their slots, so leaving a list only blanks a slot.
 * Destroyed objects and components wait in graveyards until no list is being walked, so a hook may
 * destroy its own object. Exceptions thrown by hooks are reported and the frame goes on.
 */
#include "platform/scene/Engine.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/input/InputState.hpp"
#include "platform/log/Log.hpp"
#include "platform/physics/detail/PhysicsWorld.hpp"
#include "platform/scene/Snapshot.hpp"
#include "platform/scene/TypeName.hpp"

namespace Platform {

namespace {
Engine* current = nullptr;
}

Engine::Engine() : scenes(std::make_unique<SceneManager>(*this)) {
    // The destructor puts this engine back as the current one, so nested engines must be destroyed
    // in reverse order of creation.
    previous = current;
    current = this;
    input = std::make_unique<InputState>();
    physics = std::make_unique<PhysicsDetail::PhysicsWorld>(*this);
}

Engine::~Engine() {
    // Scenes go first, with their hooks, while the systems still exist.
    for (Scene* s : OpenScenes())
        for (GameObject* root : s->RootObjects()) DestroyImmediate(root);
    routines.Clear();
    tweens.KillAll();
    // Destroying the roots above only moved them to the graveyard; they are freed here, before the
    // scenes, physics and input go.
    FreeGraveyard();
    scenes.reset();
    OnShutdown.Raise();
    physics.reset();
    input.reset();
    current = previous;
}

Engine* Engine::Current() {
    return current;
}

Engine& Engine::Get() {
    if (!current) {
        std::fputs("No engine is running: create a Platform::Engine first\n", stderr);
        std::abort();
    }
    return *current;
}

void Engine::ReportHookFailure(const Component* component, const char* hook, const char* what) {
    Log::Error(
        fmt::format("{} failed in {}: {}", component ? component->Describe() : "?", hook, what));
    if (current) current->OnHookFailure.Raise(component, std::string(hook), std::string(what));
}

std::array<Scene*, 2> Engine::OpenScenes() const {
    return {&scenes->ActiveScene(), &scenes->PersistentScene()};
}

GameObject* Engine::CreateGameObject(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(std::move(name));
    if (parent) return parent->AddChild(std::move(object));
    return scenes->ActiveScene().AddRoot(std::move(object));
}

namespace {
// Runs one hook; a failure is one error line and the frame goes on.
template <class F>
void Invoke(Component& c, const char* hook, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Engine::ReportHookFailure(&c, hook, e.what());
    } catch (...) {
        Engine::ReportHookFailure(&c, hook, "unknown exception");
    }
}
}  // namespace

// ---- frame loop ---------------------------------------------------------

namespace {
constexpr int kFixedUpdateList = 0, kUpdateList = 1, kLateUpdateList = 2, kPauseList = 3;
// The list code finds a hook's bit as 1 << list index, so the enum and these indices must agree.
static_assert(kFixedUpdateHook == 1 << kFixedUpdateList && kUpdateHook == 1 << kUpdateList &&
              kLateUpdateHook == 1 << kLateUpdateList && kApplicationPauseHook == 1 << kPauseList);
}  // namespace

template <class F>
void Engine::ForEachLive(int hook, F&& call, const char* hookName) {
    // Counts nested walks. Slots may only move once the outermost walk ends, or an index in use
    // would skip or repeat a component.
    ++iterating;
    // Components enabled during the loop are appended and wait for Start.
    const std::vector<Component*>& list = hookLists[hook].items;
    // Goes by index and reads the size each time, because a hook may append to this list and move
    // its storage.
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        // Null marks a component that left the list; one not yet started waits for RunStarts.
        if (!c || !c->started) continue;
        Invoke(*c, hookName, [&] { call(*c); });
    }
    --iterating;
    if (iterating == 0) CompactHookLists();
}

void Engine::Step(float realDeltaSeconds) {
    ++clock.frameCount;
    // A negative delta counts as zero, and a long hitch is cut to the maximum.
    clock.unscaledDeltaTime = std::min(std::max(realDeltaSeconds, 0.0f), clock.maximumDeltaTime);
    clock.deltaTime = clock.unscaledDeltaTime * clock.timeScale;
    clock.realTime += clock.unscaledDeltaTime;
    clock.gameTime += clock.deltaTime;

    scenes->Update();
    RunStarts();

    fixedAccumulator += clock.deltaTime;
    // The tolerance keeps 0.02 s steps from drifting a frame late on float sums.
    const double step = clock.fixedDeltaTime;
    int steps = 0;
    // With a 0.02 s step, 0.05 s in the accumulator runs two steps and carries 0.01 s into the
    // next frame.
    while (fixedAccumulator + 1e-7 >= step && steps < maxFixedStepsPerFrame) {
        clock.inFixedStep = true;
        ForEachLive(
            kFixedUpdateList, [](Component& c) { c.FixedUpdate(); }, "FixedUpdate");
        OnFixedStep.Raise();
        clock.inFixedStep = false;
        fixedAccumulator -= step;
        clock.fixedTime += step;
        ++steps;
    }
    // At the step limit the backlog is cut to one step at most: 0.5 s left over becomes 0.02 s, so
    // slow frames don't pile up ever more fixed steps.
    if (steps == maxFixedStepsPerFrame) fixedAccumulator = std::min(fixedAccumulator, step);

    OnFeedInput.Raise();
    input->BeginFrame(clock.realTime);
    OnInput.Raise();
    ForEachLive(
        kUpdateList, [](Component& c) { c.Update(); }, "Update");
    routines.RunFrame();
    tweens.Update(clock.deltaTime, clock.unscaledDeltaTime);
    ForEachLive(
        kLateUpdateList, [](Component& c) { c.LateUpdate(); }, "LateUpdate");
    // Queued destroys wait until here, so an object destroyed in Update still gets its LateUpdate
    // this frame.
    ProcessDestroyQueue();
    FreeGraveyard();
    OnEndOfFrame.Raise();
}

void Engine::RunStarts() {
    // Starts may enable further components; they start in this same pass.
    for (std::size_t i = 0; i < startQueue.size(); ++i) {
        Component* c = startQueue[i].Get();
        if (!c) continue;
        // Cleared even if Start is skipped below, so a component disabled before its turn can
        // queue again when next enabled.
        c->startQueued = false;
        if (c->started || !c->IsActiveAndEnabled()) continue;
        // Set before the call, so a Start that throws isn't run a second time.
        c->started = true;
        Invoke(*c, "Start", [c] { c->Start(); });
    }
    startQueue.clear();
}

void Engine::SendApplicationPause(bool paused) {
    if (paused == applicationPaused) return;
    applicationPaused = paused;
    ForEachLive(
        kPauseList, [paused](Component& c) { c.OnApplicationPause(paused); }, "OnApplicationPause");
}

// ---- component state ----------------------------------------------------

void Engine::AddToHookLists(Component& c) {
    for (int hook = 0; hook < kFrameHookCount; ++hook) {
        // Skips hooks the type leaves empty and lists the component is already in.
        if (!(c.frameHooks & (1 << hook)) || c.hookSlots[hook] >= 0) continue;
        std::vector<Component*>& items = hookLists[hook].items;
        c.hookSlots[hook] = static_cast<int>(items.size());
        items.push_back(&c);
    }
}

void Engine::RemoveFromHookLists(Component& c) {
    for (int hook = 0; hook < kFrameHookCount; ++hook) {
        if (c.hookSlots[hook] < 0) continue;
        // Blanked rather than erased, so the slots of the others and the index of a running walk
        // stay right.
        hookLists[hook].items[static_cast<std::size_t>(c.hookSlots[hook])] = nullptr;
        c.hookSlots[hook] = -1;
        // Closed up by the next walk over the lists: a subtree torn down
        // outside the frame loop leaves many holes, and closing each one at
        // once would move the whole list every time.
        hookLists[hook].dirty = true;
    }
}

void Engine::CompactHookLists() {
    for (int hook = 0; hook < kFrameHookCount; ++hook) {
        HookList& list = hookLists[hook];
        if (!list.dirty) continue;
        std::size_t out = 0;
        // Keeps the order and rewrites the slots: [A, null, C] becomes [A, C], and C's slot goes
        // from 2 to 1.
        for (Component* c : list.items) {
            if (!c) continue;
            c->hookSlots[hook] = static_cast<int>(out);
            list.items[out++] = c;
        }
        list.items.resize(out);
        list.dirty = false;
    }
}

void Engine::ComponentBecameLive(Component& c) {
    if (!c.awoken) {
        // Set before the hook, so a change of state inside Awake can't run Awake again.
        c.awoken = true;
        Invoke(c, "Awake", [&c] { c.Awake(); });
        // Awake may have deactivated or destroyed its own object.
        if (!c.IsAlive() || !c.gameObject().ActiveInHierarchy()) return;
    }
    // The flag also covers an Awake that disabled and re-enabled its component: OnEnable has then
    // already run and isn't repeated.
    if (c.enabled && !c.enableDelivered) {
        // Flag and lists are updated before OnEnable runs, so a component that disables itself
        // there gets its matching OnDisable.
        c.enableDelivered = true;
        AddToHookLists(c);
        if (!c.started && !c.startQueued) {
            c.startQueued = true;
            startQueue.emplace_back(&c);
        }
        Invoke(c, "OnEnable", [&c] { c.OnEnable(); });
    }
}

void Engine::DeliverDisable(Component& c) {
    // Keeps OnDisable paired with OnEnable, and makes a second call from another teardown path
    // harmless.
    if (!c.enableDelivered) return;
    c.enableDelivered = false;
    RemoveFromHookLists(c);
    Invoke(c, "OnDisable", [&c] { c.OnDisable(); });
}

void Engine::ComponentLeftLive(Component& c) {
    // Deactivating an object ends the routines of its components.
    c.StopAllRoutines();
    DeliverDisable(c);
}

void Engine::ComponentEnableChanged(Component& c) {
    if (c.enabled) {
        ComponentBecameLive(c);
        return;
    }
    // Disabling a component (not its object) leaves its routines running.
    DeliverDisable(c);
}

// ---- destruction --------------------------------------------------------

void Engine::Destroy(GameObject* object) {
    // The queued flag keeps an object from entering the queue twice.
    if (!object || !object->IsAlive() || object->destroyQueued) return;
    object->destroyQueued = true;
    destroyObjects.emplace_back(object);
}

void Engine::Destroy(Component* component) {
    if (!component || !component->IsAlive()) return;
    // A component may be queued twice; DestroyImmediate ignores it once it is no longer alive.
    destroyComponents.emplace_back(component);
}

void Engine::DestroySubtreeHooks(GameObject& object) {
    // OnDestroy may destroy other objects of the tree: walk snapshots.
    for (Component* c : Snapshot<Component>(object.components)) {
        // A component that never awoke gets no OnDestroy. One destroyed by an earlier hook in this
        // walk is skipped.
        if (!c->IsAlive() || !c->awoken) continue;
        Invoke(*c, "OnDestroy", [c] { c->OnDestroy(); });
    }
    for (GameObject* child : Snapshot<GameObject>(object.children))
        if (child->IsAlive()) DestroySubtreeHooks(*child);
}

// Runs after the OnDestroy hooks of the whole subtree, so those hooks still find their neighbours
// alive unless one was destroyed on its own.
void Engine::MarkSubtreeDead(GameObject& object) {
    for (auto& c : object.components) {
        if (!c->IsAlive()) continue;
        routines.StopAllOwnedBy(*c);
        RemoveFromHookLists(*c);
        c->MarkDestroyed();
    }
    for (auto& child : object.children) MarkSubtreeDead(*child);
    object.MarkDestroyed();
}

void Engine::DestroyImmediate(GameObject* object) {
    if (!object || !object->IsAlive() || object->destroying) return;
    // Stops a hook that destroys this same object again from starting a second teardown.
    object->destroying = true;
    object->RefreshLiveState();  // OnDisable for the whole subtree
    DestroySubtreeHooks(*object);
    MarkSubtreeDead(*object);
    // Freed at the end of the frame, never under a running hook.
    if (auto owned = object->DetachFromParent()) objectGraveyard.push_back(std::move(owned));
}

// Order matters: OnDisable and OnDestroy run while the component is still alive, and only then is
// it marked dead and taken from its owner.
void Engine::DestroyImmediate(Component* component) {
    if (!component || !component->IsAlive()) return;
    GameObject& owner = component->gameObject();
    DeliverDisable(*component);
    if (component->awoken) Invoke(*component, "OnDestroy", [component] { component->OnDestroy(); });
    routines.StopAllOwnedBy(*component);
    RemoveFromHookLists(*component);
    component->MarkDestroyed();
    auto& list = owner.components;
    auto it = std::find_if(list.begin(), list.end(),
                           [component](auto& c) { return c.get() == component; });
    if (it != list.end()) {
        // Ownership moves to the graveyard before the empty entry is erased, so the component
        // outlives any of its hooks still running.
        componentGraveyard.push_back(std::move(*it));
        list.erase(it);
    }
}

void Engine::ProcessDestroyQueue() {
    // Destroys may queue more destroys (OnDestroy destroying a partner).
    while (!destroyObjects.empty() || !destroyComponents.empty()) {
        // Takes the batch out first, because hooks may add to the member queue during the loop;
        // the outer loop picks those up.
        auto components = std::move(destroyComponents);
        destroyComponents.clear();
        for (auto& ref : components) DestroyImmediate(ref.Get());
        auto objects = std::move(destroyObjects);
        destroyObjects.clear();
        for (auto& ref : objects) DestroyImmediate(ref.Get());
    }
}

void Engine::FreeGraveyard() {
    // During a walk nothing is freed, as a hook further up the stack may belong to a dead object;
    // a later call frees it.
    if (iterating > 0) return;
    // Moved into locals, so the members are already empty when the destructors run at the end of
    // the scope.
    auto objects = std::move(objectGraveyard);
    auto comps = std::move(componentGraveyard);
    objectGraveyard.clear();
    componentGraveyard.clear();
}

void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object || !object->IsAlive()) return;
    // The whole tree moves, even when a child was passed, since scenes own root objects.
    GameObject* root = object->Root();
    Scene* persistentScene = &scenes->PersistentScene();
    if (root->scene == persistentScene) return;
    if (!root->scene) {
        Log::Warning("DontDestroyOnLoad needs an object in a scene: " + root->Name());
        return;
    }
    auto owned = root->scene->TakeRoot(root);
    if (!owned) return;
    // The new scene takes ownership first, then every object in the tree is pointed at it.
    persistentScene->roots.push_back(std::move(owned));
    root->SetSceneRecursive(persistentScene);
}

}  // namespace Platform
