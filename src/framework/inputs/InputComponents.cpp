/*
 * Ties the text name "InputHandler" to its C++ type in the platform's component registry.
 */
#include "framework/inputs/InputComponents.hpp"

#include "framework/inputs/InputHandler.hpp"
#include "platform/templates/ComponentRegistry.hpp"

namespace Vantoril::Inputs {

void RegisterInputComponents() {
    Platform::ComponentRegistry::Register<InputHandler>("InputHandler");
}

}  // namespace Vantoril::Inputs
