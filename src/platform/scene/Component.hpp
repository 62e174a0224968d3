#pragma once
// A behaviour attached to a game object. The engine calls its hooks:
//   Awake        once, when its object is first active in a scene
//   OnEnable     each time it becomes active and enabled
//   Start        once, before its first Update (the frame after it was enabled)
//   FixedUpdate  every fixed step;  Update, LateUpdate every frame
//   OnDisable    each time it stops being active and enabled
//   OnDestroy    once, when destroyed (only if it had awoken)
//   physics contacts and triggers, application pause
#include <string>
#include <vector>

#include "platform/scene/Object.hpp"
#include "platform/time/Routine.hpp"

namespace Platform {

class GameObject;
class Transform;
class Collider;
struct Collision;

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

    GameObject* owner = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool enableDelivered = false;  // OnEnable ran and OnDisable has not yet
    bool startQueued = false;
    int updateSlot = -1;
    int routineCount = 0;
};

}  // namespace Platform
