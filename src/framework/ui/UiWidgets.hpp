#pragma once
namespace Vantoril::UI {

// Registers the framework's interface widgets for templates: SafeArea,
// FitScreenRect, DebugCanvas. Calling again is harmless.
void RegisterUiWidgets();

}  // namespace Vantoril::UI
