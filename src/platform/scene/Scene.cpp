/*
 * Keeps a scene's ordered list of owned root objects: AddRoot appends one, TakeRoot hands
 * ownership back out, and RootObjects lists the living ones.
 */
#include "platform/scene/Scene.hpp"

#include <algorithm>

namespace Platform {

Scene::~Scene() = default;

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots.size());
    for (const auto& r : roots)
        if (r->IsAlive()) out.push_back(r.get());
    return out;
}

GameObject* Scene::AddRoot(std::unique_ptr<GameObject> object) {
    GameObject* raw = object.get();
    raw->parent = nullptr;
    roots.push_back(std::move(object));
    // Done before RefreshLiveState, so that components woken by the refresh already find their
    // scene set.
    raw->SetSceneRecursive(this);
    raw->RefreshLiveState();
    return raw;
}

std::unique_ptr<GameObject> Scene::TakeRoot(GameObject* object) {
    auto it =
        std::find_if(roots.begin(), roots.end(), [object](auto& r) { return r.get() == object; });
    // Null also when the object is a child here, since the search covers roots alone.
    if (it == roots.end()) return nullptr;
    std::unique_ptr<GameObject> taken = std::move(*it);
    roots.erase(it);
    return taken;
}

}  // namespace Platform
