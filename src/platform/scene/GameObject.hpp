#pragma once
// A named node of a scene: a transform, a layer, an active flag, ordered
// children and components. Objects are created in a scene through the engine
// (Engine::CreateGameObject, templates) or detached, then attached.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "platform/scene/Transform.hpp"

namespace Platform {

class Scene;

enum HideFlags : std::uint8_t { HideNone = 0, HideInHierarchy = 1, DontSave = 2 };

class GameObject final : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    int Layer() const { return layer; }
    void SetLayer(int value) { layer = value; }
    std::uint8_t hideFlags = HideNone;

    Transform& transform() { return ownTransform; }
    const Transform& transform() const { return ownTransform; }

    bool ActiveSelf() const { return activeSelf; }
    // Active itself, every ancestor active, and in a loaded scene.
    bool ActiveInHierarchy() const { return live; }
    void SetActive(bool value);

    Scene* GetScene() const { return scene; }
    GameObject* Parent() const { return parent; }
    GameObject* Root();
    std::size_t ChildCount() const { return children.size(); }
    GameObject* Child(std::size_t index) const { return children.at(index).get(); }
    // The child with this name, or a path of names "a/b/c"; null when absent.
    GameObject* Find(std::string_view path) const;
    // "Root/Child/Grandchild".
    std::string Path() const;
    std::size_t SiblingIndex() const;

    // Moves this object under `newParent` (null: a root of its scene). With
    // worldPositionStays its world pose is kept, otherwise its local one.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    // Takes ownership of a detached object as the last child.
    GameObject* AddChild(std::unique_ptr<GameObject> child);
    // Room for this many children and components, for a builder that knows
    // the shape beforehand.
    void Reserve(std::size_t childCount, std::size_t componentCount) {
        children.reserve(childCount);
        components.reserve(componentCount);
    }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        return static_cast<T*>(AddComponent(MakeComponent<T>(std::forward<Args>(args)...)));
    }
    Component* AddComponent(std::unique_ptr<Component> component);
    std::size_t ComponentCount() const { return components.size(); }
    Component* ComponentAt(std::size_t index) const { return components.at(index).get(); }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components)
            if (auto* t = As<T>(c.get()); t && c->IsAlive()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components)
            if (auto* t = As<T>(c.get()); t && c->IsAlive()) out.push_back(t);
        return out;
    }
    // Depth first, this object first, children in order. Without
    // includeInactive only objects active in the hierarchy count.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !live) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : children)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* o = this; o; o = o->parent)
            if (includeInactive || o->live)
                if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

private:
    friend class Engine;
    friend class Scene;
    friend class Component;

    // A component of a final class is one of that very type, which is much
    // cheaper to ask than a cast through the hierarchy.
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>)
            return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
        else
            return dynamic_cast<T*>(c);
    }

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !live) return;
        for (const auto& c : components)
            if (auto* t = As<T>(c.get()); t && c->IsAlive()) out.push_back(t);
        for (const auto& child : children) child->CollectInChildren(out, includeInactive);
    }

    // Recomputes `live` for this subtree and delivers the enable/disable hooks.
    void RefreshLiveState();
    void SetSceneRecursive(Scene* newScene);
    std::unique_ptr<GameObject> DetachFromParent();

    std::string name;
    int layer = 0;
    bool activeSelf = true;
    bool live = false;
    bool destroying = false;
    bool destroyQueued = false;
    Scene* scene = nullptr;
    GameObject* parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> children;
    std::vector<std::unique_ptr<Component>> components;
    Transform ownTransform{*this};
};

template <class T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return owner->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return owner->GetComponentInParent<T>(includeInactive);
}

}  // namespace Platform
