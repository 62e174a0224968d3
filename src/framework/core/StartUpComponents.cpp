/*
 * Ties three start-up component classes to the names templates know them by. The strings are
 * separate from the C++ names, so renaming a class need not change its string.
 */
#include "framework/core/StartUpComponents.hpp"

#include "framework/core/LauncherStartUp.hpp"
#include "framework/core/LoadingBlockerCanvas.hpp"
#include "framework/core/LoadingScreen.hpp"
#include "platform/templates/ComponentRegistry.hpp"

namespace Vantoril::GameCore {

void RegisterStartUpComponents() {
    Platform::ComponentRegistry::Register<LauncherStartUp>("LauncherStartUp");
    Platform::ComponentRegistry::Register<UI::LoadingScreen>("LoadingScreen");
    Platform::ComponentRegistry::Register<UI::LoadingBlockerCanvas>("LoadingBlockerCanvas");
}

}  // namespace Vantoril::GameCore
