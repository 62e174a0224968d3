#pragma once
// A behaviour attached to a game object. The engine calls its hooks:
//   Awake        once, when its object is first active in a scene
//   OnEnable     each time it becomes active and enabled
//   Start        once, before its first Update (the frame after it was enabled)
//   FixedUpdate  every fixed step;  Update, LateUpdate every frame
//   OnDisable    each time it stops being active and enabled
//   OnDestroy    once, when destroyed (only if it had awoken)
//   physics contacts and triggers, application pause
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/scene/Object.hpp"
#include "platform/time/Routine.hpp"

namespace Platform {

class GameObject;
class Transform;
class Collider;
struct Collision;

// The hooks the frame loop calls on every live component. Most types leave
// them empty; the loop walks only the components whose type has its own.
enum FrameHook : std::uint8_t {
    kFixedUpdateHook = 1,
    kUpdateHook = 2,
    kLateUpdateHook = 4,
    kApplicationPauseHook = 8,
    kAllFrameHooks = 15,
};
constexpr int kFrameHookCount = 4;

class Component;

// The frame hooks type T has its own version of. A hook T cannot be asked
// about (overloaded, or declared private below Component) counts as its own.
template <class T>
constexpr std::uint8_t FrameHooksOf();

// A new component of type T that knows its frame hooks. A component made
// any other way is walked for every hook, which is always right, only slower.
template <class T, class... Args>
std::unique_ptr<T> MakeComponent(Args&&... args);

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    // Starts a routine owned by this component; its first step runs now. An
    // inactive object cannot run routines: that logs and returns an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // "Path/Of/Object (TypeName)", for messages.
    std::string Describe() const;

private:
    friend class GameObject;
    friend class Engine;
    friend class RoutineScheduler;
    template <class T, class... Args>
    friend std::unique_ptr<T> MakeComponent(Args&&... args);

    GameObject* owner = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool enableDelivered = false;  // OnEnable ran and OnDisable has not yet
    bool startQueued = false;
    std::uint8_t frameHooks = kAllFrameHooks;
    int hookSlots[kFrameHookCount] = {-1, -1, -1, -1};  // places in the engine's hook lists
    int routineCount = 0;
};

template <class T>
constexpr std::uint8_t FrameHooksOf() {
    static_assert(std::is_base_of_v<Component, T>);
    std::uint8_t hooks = 0;
    if constexpr (!requires {
                      requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
                  })
        hooks |= kFixedUpdateHook;
    if constexpr (!requires {
                      requires std::is_same_v<decltype(&T::Update), void (Component::*)()>;
                  })
        hooks |= kUpdateHook;
    if constexpr (!requires {
                      requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
                  })
        hooks |= kLateUpdateHook;
    if constexpr (!requires {
                      requires std::is_same_v<decltype(&T::OnApplicationPause),
                                              void (Component::*)(bool)>;
                  })
        hooks |= kApplicationPauseHook;
    return hooks;
}

template <class T, class... Args>
std::unique_ptr<T> MakeComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    component->frameHooks = FrameHooksOf<T>();
    return component;
}

}  // namespace Platform
