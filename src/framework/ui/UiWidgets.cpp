/*
 * Ties the framework's general interface components, among them one from the advertising code, to
 * the names templates use for them. Each string has to match the type name written in the
 * templates, so renaming a class alone leaves them working.
 */
#include "framework/ui/UiWidgets.hpp"

#include "framework/ads/StandInAdScreen.hpp"
#include "framework/ui/DebugCanvas.hpp"
#include "framework/ui/FitScreenRect.hpp"
#include "framework/ui/LoadingBar.hpp"
#include "framework/ui/SafeArea.hpp"
#include "platform/templates/ComponentRegistry.hpp"

namespace Vantoril::UI {

void RegisterUiWidgets() {
    Platform::ComponentRegistry::Register<Layouts::SafeArea>("SafeArea");
    Platform::ComponentRegistry::Register<Layouts::FitScreenRect>("FitScreenRect");
    Platform::ComponentRegistry::Register<DebugCanvas>("DebugCanvas");
    Platform::ComponentRegistry::Register<LoadingBar>("LoadingBar");
    Platform::ComponentRegistry::Register<AdsSystem::StandInAdScreen>("StandInAdScreen");
}

}  // namespace Vantoril::UI
