#pragma once
// Registers the framework's input components for templates under their type
// names: InputHandler. Call once at start-up, before templates are loaded;
// calling again is harmless.
namespace Vantoril::Inputs {

void RegisterInputComponents();

}  // namespace Vantoril::Inputs
