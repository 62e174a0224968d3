#pragma once
namespace Vantoril::UI {

// Registers the framework's interface widgets for templates: SafeArea,
// FitScreenRect, DebugCanvas, the loading bar and the stand-in advertising screen. Calling
// again is harmless.
void RegisterUiWidgets();

}  // namespace Vantoril::UI
