/*
 * Keeps a control's tint in step with a state that is worked out on demand from the interactable
 * flag, the canvas groups, and the pressed and focused flags. Pointer events change a flag and
 * then call ApplyTint. LateUpdate applies the tint again, which picks up changes made elsewhere,
 * such as in a canvas group.
 */
#include "platform/ui/Selectable.hpp"

#include "platform/scene/GameObject.hpp"
#include "platform/ui/CanvasGroup.hpp"

namespace Platform {

void Selectable::ReadSelectable(FieldReader& fields) {
    fields.Field("interactable", interactable);
    fields.Reference("targetGraphic", targetGraphic);
    fields.Field("normalColor", normalColor);
    fields.Field("focusedColor", focusedColor);
    fields.Field("pressedColor", pressedColor);
    fields.Field("disabledColor", disabledColor);
}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::GroupsAllowInteraction(gameObject());
}

SelectableState Selectable::State() const {
    // The order sets the precedence: a control both pressed and focused shows Pressed, and
    // Disabled hides either flag without clearing it.
    if (!IsInteractable()) return SelectableState::Disabled;
    if (pressed) return SelectableState::Pressed;
    return focused ? SelectableState::Focused : SelectableState::Normal;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    ApplyTint();
}

void Selectable::OnDisable() {
    pressed = false;
    ApplyTint();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed = true;
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Cleared without asking IsInteractable, so a control disabled while held does not stay
    // pressed.
    pressed = false;
    ApplyTint();
}

void Selectable::ApplyTint() {
    if (!targetGraphic) return;
    switch (State()) {
        case SelectableState::Normal:
            targetGraphic->tint = normalColor;
            break;
        case SelectableState::Focused:
            targetGraphic->tint = focusedColor;
            break;
        case SelectableState::Pressed:
            targetGraphic->tint = pressedColor;
            break;
        case SelectableState::Disabled:
            targetGraphic->tint = disabledColor;
            break;
    }
}

}  // namespace Platform
