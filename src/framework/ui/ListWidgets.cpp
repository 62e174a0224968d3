/*
 * Ties three widget types to the names by which templates refer to them, so a changed string here
 * no longer matches templates that use the old one.
 */
#include "framework/ui/ListWidgets.hpp"

#include "framework/ui/FitInsideRect.hpp"
#include "framework/ui/RippleButton.hpp"
#include "framework/ui/TutorialBlocker.hpp"
#include "platform/templates/ComponentRegistry.hpp"

namespace Vantoril::UI {

void RegisterListWidgets() {
    Platform::ComponentRegistry::Register<Buttons::RippleButton>("RippleButton");
    Platform::ComponentRegistry::Register<Layouts::TutorialBlocker>("TutorialBlocker");
    Platform::ComponentRegistry::Register<Layouts::FitInsideRect>("FitInsideRect");
}

}  // namespace Vantoril::UI
