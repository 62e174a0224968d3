/*
 * Finds or builds the one reachable instance of a component class on demand. Instance() takes the
 * same steps in all three bases: the cached reference, then a search for an existing object, then
 * a new object whose Awake fills the reference. The bases differ mainly in Awake, which settles
 * what happens when another instance already exists. Each T has its own static reference.
 */
#pragma once
// Bases that give a component class one globally reachable instance.
//   PersistentSingleton<T>        first instance wins, survives scene loads
//   PersistentHumbleSingleton<T>  newest instance wins, survives scene loads
//   Singleton<T>                  latest created wins, dies with its scene
// A derived class that overrides Awake must call the base's Awake first.
#include <string>

#include "platform/scene/Engine.hpp"
#include "platform/scene/TypeName.hpp"
#include "platform/time/Time.hpp"

namespace Vantoril::Singletons {

namespace Detail {
template <class T>
T* CreateOnObject(bool hidden) {
    auto& engine = Platform::Engine::Get();
    Platform::GameObject* object = engine.CreateGameObject(Platform::ShortTypeName(typeid(T)));
    if (hidden) object->hideFlags = Platform::HideInHierarchy | Platform::DontSave;
    return object->AddComponent<T>();
}
}  // namespace Detail

template <class T>
class PersistentSingleton : public Platform::Component {
public:
    static T* Instance() {
        if (IsExist()) return instance.Get();
        // Adopts an instance that exists but is not cached yet, so no second object is made beside
        // it.
        if (T* found = Platform::Engine::Get().FindObjectOfType<T>()) instance = found;
        if (!IsExist()) Detail::CreateOnObject<T>(false);  // its Awake registers it
        return instance.Get();
    }
    static bool IsExist() { return static_cast<bool>(instance); }

protected:
    void Awake() override {
        // The second test covers an instance that Instance() cached by search before its Awake
        // ran; it must still be made persistent here.
        if (!IsExist() || instance.Get() == this) {
            instance = static_cast<T*>(this);
            Platform::DontDestroyOnLoad(&gameObject());
            SetEnabled(true);
        } else if (instance.Get() != this) {
            // Removes the whole object, so other components on a duplicate's object go with it.
            Platform::Destroy(&gameObject());
        }
    }

private:
    static inline Platform::Ref<T> instance;
};

template <class T>
class PersistentHumbleSingleton : public Platform::Component {
public:
    static T* Instance() {
        if (instance) return instance.Get();
        if (T* found = Platform::Engine::Get().FindObjectOfType<T>()) instance = found;
        if (!instance) Detail::CreateOnObject<T>(true);
        return instance.Get();
    }

    float InitializationTime = 0;

protected:
    void Awake() override {
        InitializationTime = static_cast<float>(Platform::Time::GameTime());
        Platform::DontDestroyOnLoad(&gameObject());
        for (T* other : Platform::Engine::Get().FindObjectsOfType<T>(true)) {
            // An instance stamped 3.0 goes when one awakes at 12.5, while equal stamps leave both.
            // One whose Awake has not run still holds 0 and counts as older.
            if (other != this && other->InitializationTime < InitializationTime)
                Platform::Destroy(&other->gameObject());
        }
        if (!instance) instance = static_cast<T*>(this);
    }

private:
    static inline Platform::Ref<T> instance;
};

template <class T>
class Singleton : public Platform::Component {
public:
    static T* Instance() {
        if (instance) return instance.Get();
        if (T* found = Platform::Engine::Get().FindObjectOfType<T>()) instance = found;
        if (!instance) Detail::CreateOnObject<T>(false);
        return instance.Get();
    }

protected:
    // Takes over the reference without destroying the earlier instance.
    void Awake() override { instance = static_cast<T*>(this); }

private:
    static inline Platform::Ref<T> instance;
};

}  // namespace Vantoril::Singletons
