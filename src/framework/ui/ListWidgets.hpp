#pragma once
namespace Vantoril::UI {

// Registers the level list's framework widgets for templates: RippleButton,
// TutorialBlocker, FitInsideRect. Calling again is harmless.
void RegisterListWidgets();

}  // namespace Vantoril::UI
