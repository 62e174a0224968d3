#pragma once
// Base of the controls (buttons, toggles, sliders): whether it acts, and its
// look per state as a tint of its target graphic (the graphic on its own
// object unless one is authored). A control acts only when it is interactable
// itself and every canvas group above it is too.
#include "platform/scene/Component.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/PointerEvents.hpp"

namespace Platform {

enum class SelectableState { Normal, Pressed, Disabled };

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    Graphic* targetGraphic = nullptr;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value) {
        interactable = value;
        ApplyTint();
    }
    // Itself and the canvas groups above it.
    bool IsInteractable() const;
    SelectableState State() const;

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override { ApplyTint(); }
    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;

protected:
    void ReadSelectable(FieldReader& fields);
    void ApplyTint();
    bool pressed = false;
};

}  // namespace Platform
