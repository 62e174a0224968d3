#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/GameObject.hpp"

namespace Platform {

// A loaded scene: an ordered list of root objects.
class Scene {
public:
    explicit Scene(std::string name) : name(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name; }
    std::size_t RootCount() const { return roots.size(); }
    GameObject* Root(std::size_t index) const { return roots.at(index).get(); }
    std::vector<GameObject*> RootObjects() const;
    // Takes a detached object as the last root; its components wake if it is active.
    GameObject* AddRoot(std::unique_ptr<GameObject> object);

private:
    friend class GameObject;
    friend class Engine;
    std::unique_ptr<GameObject> TakeRoot(GameObject* object);

    std::string name;
    std::vector<std::unique_ptr<GameObject>> roots;
};

}  // namespace Platform
