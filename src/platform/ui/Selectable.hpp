#pragma once
// Base of the controls (buttons, toggles, sliders): whether it acts, and its
// look per state as a tint of its target graphic (the graphic on its own
// object unless one is authored). A control acts only when it is interactable
// itself and every canvas group above it is too. Keyboard navigation (see
// UiSystem) focuses one control at a time and submits it.
#include "platform/scene/Component.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/PointerEvents.hpp"

namespace Platform {

enum class SelectableState { Normal, Focused, Pressed, Disabled };

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    Graphic* targetGraphic = nullptr;
    Color normalColor{1, 1, 1, 1};
    Color focusedColor{0.88f, 0.92f, 1, 1};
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

    // What Enter does to the focused control; false when it cannot act.
    virtual bool Submit() { return false; }
    bool Focused() const { return focused; }
    void SetFocused(bool value) {
        focused = value;
        ApplyTint();
    }

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override { ApplyTint(); }
    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;

protected:
    void ReadSelectable(FieldReader& fields);
    void ApplyTint();
    bool pressed = false;
    bool focused = false;
};

}  // namespace Platform
