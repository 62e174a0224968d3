#include "platform/scene/GameObject.hpp"

#include <algorithm>

#include "platform/scene/Engine.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/Snapshot.hpp"

namespace Platform {

GameObject::GameObject(std::string name) : name(std::move(name)) {}

GameObject::~GameObject() {
    // Children and components go first; they may still look at their owner.
    children.clear();
    components.clear();
}

GameObject* GameObject::Root() {
    GameObject* o = this;
    while (o->parent) o = o->parent;
    return o;
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value) return;
    activeSelf = value;
    RefreshLiveState();
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& child : current->children)
            if (child->IsAlive() && child->name == part) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(current);
}

std::string GameObject::Path() const {
    return parent ? parent->Path() + "/" + name : name;
}

std::size_t GameObject::SiblingIndex() const {
    const auto& list = parent ? parent->children : (scene ? scene->roots : children);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    return 0;
}

std::unique_ptr<GameObject> GameObject::DetachFromParent() {
    if (parent) {
        auto& list = parent->children;
        auto it =
            std::find_if(list.begin(), list.end(), [this](auto& c) { return c.get() == this; });
        std::unique_ptr<GameObject> self = std::move(*it);
        list.erase(it);
        parent = nullptr;
        ownTransform.MarkChanged();
        return self;
    }
    if (scene) return scene->TakeRoot(this);
    return nullptr;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    for (GameObject* p = newParent; p; p = p->parent)
        if (p == this) return;  // would make a cycle
    const Vector3 worldPos = ownTransform.Position();
    const Quaternion worldRot = ownTransform.Rotation();
    const Vector3 worldScale = ownTransform.LossyScale();
    Scene* targetScene = newParent ? newParent->scene : scene;
    std::unique_ptr<GameObject> self = DetachFromParent();
    if (!self) return;  // a detached root is owned by its creator, who attaches it
    if (newParent) {
        newParent->children.push_back(std::move(self));
        parent = newParent;
        ownTransform.MarkChanged();
    } else if (targetScene) {
        targetScene->roots.push_back(std::move(self));
    }
    if (targetScene != scene) SetSceneRecursive(targetScene);
    if (worldPositionStays) {
        ownTransform.SetPosition(worldPos);
        ownTransform.SetRotation(worldRot);
        const Vector3 parentScale = newParent ? newParent->transform().LossyScale() : Vector3(1);
        ownTransform.SetLocalScale(worldScale / glm::max(glm::abs(parentScale), Vector3(1e-6f)) *
                                   glm::sign(parentScale + Vector3(1e-12f)));
    }
    RefreshLiveState();
}

GameObject* GameObject::AddChild(std::unique_ptr<GameObject> child) {
    GameObject* raw = child.get();
    raw->parent = this;
    raw->ownTransform.MarkChanged();
    children.push_back(std::move(child));
    raw->SetSceneRecursive(scene);
    raw->RefreshLiveState();
    return raw;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner = this;
    components.push_back(std::move(component));
    if (live) Engine::Get().ComponentBecameLive(*raw);
    return raw;
}

void GameObject::SetSceneRecursive(Scene* newScene) {
    scene = newScene;
    for (auto& child : children) child->SetSceneRecursive(newScene);
}

void GameObject::RefreshLiveState() {
    const bool shouldBeLive = !destroying && activeSelf && scene && (parent ? parent->live : true);
    // Below an object whose state stays, every child's stays too: what it
    // depends on above is that object's state, and a new scene (set for the
    // whole subtree) changes a state only by changing that object's. So a
    // tree built detached is added a child at a time without a walk for each.
    if (shouldBeLive == live) return;
    live = shouldBeLive;
    // Hooks may add, destroy or reorder components and children, or flip
    // this object again (the nested refresh then delivers the rest), so
    // walk snapshots and re-check each entry.
    const bool target = live;
    for (Component* c : Snapshot<Component>(components)) {
        if (live != target) break;
        if (!c->IsAlive() || c->owner != this) continue;
        if (live)
            Engine::Get().ComponentBecameLive(*c);
        else
            Engine::Get().ComponentLeftLive(*c);
    }
    for (GameObject* child : Snapshot<GameObject>(children))
        if (child->IsAlive() && child->parent == this) child->RefreshLiveState();
}

}  // namespace Platform
