#pragma once
// Registers the interface components for templates under their type names:
// RectTransform, Canvas, CanvasGroup, RectMask, Image, Text, Button, UiToggle,
// UiSlider, ScrollRect, VerticalLayoutGroup. Call once at start-up, before
// templates are loaded; calling again is harmless.
namespace Platform {

void RegisterUiComponents();

}  // namespace Platform
