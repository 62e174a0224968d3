#pragma once
// Turning a loaded template into game objects. The whole tree is built
// detached first (components created, fields read, references bound), so a
// bad field throws TemplateError with nothing left behind, and no hook has
// run; only the finished tree is attached, and Awake and OnEnable then see
// every authored value and reference in place.
#include <memory>

#include "platform/scene/GameObject.hpp"
#include "platform/templates/Template.hpp"

namespace Platform {

// Attaches the new tree under `parent`, or as a root of the active scene.
GameObject* Instantiate(const Template& source, GameObject* parent = nullptr);
// The new tree, attached nowhere: for building scenes and for checking a
// template. Touches no engine state.
std::unique_ptr<GameObject> InstantiateDetached(const Template& source);

}  // namespace Platform
