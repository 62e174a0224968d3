/*
 * Ties the twelve interface component classes to the strings templates name them by, one
 * ComponentRegistry::Register call per class.
 */
#include "platform/ui/UiComponents.hpp"

#include "platform/templates/ComponentRegistry.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectMask.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiBurst.hpp"
#include "platform/ui/UiSlider.hpp"
#include "platform/ui/UiToggle.hpp"
#include "platform/ui/VerticalLayoutGroup.hpp"

namespace Platform {

// Each string is written by hand and not derived from the class, so renaming a class leaves the
// name that templates use unchanged. A further component needs its header included above, because
// Register is instantiated with the class itself, and a line of its own here.
void RegisterUiComponents() {
    ComponentRegistry::Register<RectTransform>("RectTransform");
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
    ComponentRegistry::Register<RectMask>("RectMask");
    ComponentRegistry::Register<Image>("Image");
    ComponentRegistry::Register<Text>("Text");
    ComponentRegistry::Register<UiBurst>("UiBurst");
    ComponentRegistry::Register<Button>("Button");
    ComponentRegistry::Register<UiToggle>("UiToggle");
    ComponentRegistry::Register<UiSlider>("UiSlider");
    ComponentRegistry::Register<ScrollRect>("ScrollRect");
    ComponentRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
}

}  // namespace Platform
