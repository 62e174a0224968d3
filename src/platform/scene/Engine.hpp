#pragma once
// The running game world: scenes, the frame loop and the systems it drives.
//
// One frame (Step):
//   scene loads -> Start of newly enabled components -> fixed steps
//   (FixedUpdate, then the physics step, as often as accumulated scaled time
//   allows) -> input feeders -> the input state's frame -> input readers ->
//   Update -> routines -> tweens -> LateUpdate -> end-of-frame destroys ->
//   render hooks.
// The engine owns its systems (input state, physics world): built with it in
// that order, before any scene, and torn down in reverse after the last
// scene object is gone.
// Exactly one engine is current at a time; it is made current on construction.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/RandomStream.hpp"
#include "platform/scene/Event.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/time/RoutineScheduler.hpp"
#include "platform/time/Time.hpp"
#include "platform/tween/TweenManager.hpp"

namespace Platform {

class InputState;
namespace PhysicsDetail {
class PhysicsWorld;
}

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();
    static Engine& Get();  // the current engine; aborts with a message if none

    // Runs one frame that took `realDeltaSeconds` of real time.
    void Step(float realDeltaSeconds);

    FrameClock& Clock() { return clock; }
    const FrameClock& Clock() const { return clock; }
    SceneManager& Scenes() { return *scenes; }
    RoutineScheduler& Routines() { return routines; }
    TweenManager& Tweens() { return tweens; }
    // Every random draw of the game world comes from here, so that whoever
    // runs the engine decides with one seed what a run draws.
    RandomStream& Random() { return random; }
    InputState& Input() { return *input; }
    PhysicsDetail::PhysicsWorld& Physics() { return *physics; }

    GameObject* CreateGameObject(std::string name, GameObject* parent = nullptr);
    // Destroyed at the end of the frame; reads as destroyed from then on.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);
    // Moves the object's root into the scene that survives scene loads.
    void DontDestroyOnLoad(GameObject* object);

    // First match in the open scenes (active scene first), hierarchy order.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Scene* s : OpenScenes())
            for (GameObject* root : s->RootObjects())
                if (auto* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Scene* s : OpenScenes())
            for (GameObject* root : s->RootObjects()) {
                auto found = root->GetComponentsInChildren<T>(includeInactive);
                out.insert(out.end(), found.begin(), found.end());
            }
        return out;
    }
    // The active scene, then the one that survives scene loads; walked every
    // frame, so handed out without allocating.
    std::array<Scene*, 2> OpenScenes() const;

    // Tells every live component that the application went to the
    // background (true) or came back (false). Only a change is told: a
    // window minimised and then closed, or a quit while away, pauses once.
    void SendApplicationPause(bool paused);
    bool ApplicationPaused() const { return applicationPaused; }

    // A newly activated scene takes its first fixed step as if the game had
    // just started, so it plays the same whatever frame it opened on (a load
    // that waited on outside services for a varying number of frames).
    void RestartFixedStepPhase() { fixedAccumulator = 0; }

    // Hooks for what lives outside the scene model.
    Event<> OnFixedStep;  // after FixedUpdate and the physics step, once per fixed step
    // Before the input state's frame: feeders (a window's event pump, a
    // script) hand in what happened, and this very frame sees it.
    Event<> OnFeedInput;
    // After the input state's frame, before Update: its readers (the
    // interface's pointer handling).
    Event<> OnInput;
    Event<> OnEndOfFrame;  // after destroys: rendering and debug-line expiry
    // Raised once by the destructor, after every scene object is gone and
    // before the engine's own systems go.
    Event<> OnShutdown;
    // A hook that threw: the component (null when unknown), the hook, what it said.
    Event<const Component*, const std::string&, const std::string&> OnHookFailure;

    // Upper bound of fixed steps in one frame, so a long frame cannot spiral.
    int maxFixedStepsPerFrame = 8;

    // Called by GameObject and Component on their state changes.
    void ComponentBecameLive(Component& component);
    void ComponentLeftLive(Component& component);
    void ComponentEnableChanged(Component& component);

    // Reports a hook's failure the way the frame loop does: one error line.
    static void ReportHookFailure(const Component* component, const char* hook, const char* what);

private:
    void RunStarts();
    void DeliverDisable(Component& c);
    // The live, enabled components that have one frame hook, in enable order.
    struct HookList {
        std::vector<Component*> items;
        bool dirty = false;  // holes left by removals
    };
    template <class F>
    void ForEachLive(int hook, F&& call, const char* hookName);
    void AddToHookLists(Component& c);
    void RemoveFromHookLists(Component& c);
    void CompactHookLists();
    void ProcessDestroyQueue();
    void FreeGraveyard();
    void DestroySubtreeHooks(GameObject& object);
    void MarkSubtreeDead(GameObject& object);

    FrameClock clock;
    double fixedAccumulator = 0;
    std::unique_ptr<SceneManager> scenes;
    RoutineScheduler routines;
    TweenManager tweens;
    RandomStream random;
    std::unique_ptr<InputState> input;
    std::unique_ptr<PhysicsDetail::PhysicsWorld> physics;

    HookList hookLists[kFrameHookCount];  // by FrameHook bit
    int iterating = 0;
    bool applicationPaused = false;
    std::vector<Ref<Component>> startQueue;
    std::vector<Ref<GameObject>> destroyObjects;
    std::vector<Ref<Component>> destroyComponents;
    std::vector<std::unique_ptr<GameObject>> objectGraveyard;
    std::vector<std::unique_ptr<Component>> componentGraveyard;
    Engine* previous = nullptr;
};

// Short forms for component code.
inline void Destroy(GameObject* object) {
    Engine::Get().Destroy(object);
}
inline void Destroy(Component* component) {
    Engine::Get().Destroy(component);
}
inline void DestroyImmediate(GameObject* object) {
    Engine::Get().DestroyImmediate(object);
}
inline void DontDestroyOnLoad(GameObject* object) {
    Engine::Get().DontDestroyOnLoad(object);
}

}  // namespace Platform
