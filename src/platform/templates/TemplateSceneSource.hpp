#pragma once
// A scene made from a template: its root node becomes the scene's root object.
// The load, with its full check of fields and references, happens in the
// source's prepare step, so a broken scene file fails before the current scene
// is torn down, also when loaded in the background; build only instantiates.
#include <string>

#include "platform/scene/SceneManager.hpp"
#include "platform/templates/TemplateLibrary.hpp"

namespace Platform {

// `library` must outlive the registered scene.
SceneSource TemplateSceneSource(TemplateLibrary& library, std::string templateName);

}  // namespace Platform
