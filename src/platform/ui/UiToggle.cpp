/*
 * Keeps an on/off state and the visibility of its graphic in step. Clicks and submits share one
 * path, which refuses while the control is inactive or not interactable and tells listeners only
 * of a real change.
 */
#include "platform/ui/UiToggle.hpp"

#include "platform/scene/GameObject.hpp"

namespace Platform {

void UiToggle::Read(FieldReader& fields) {
    ReadSelectable(fields);
    fields.Field("isOn", isOn);
    fields.Reference("graphic", graphic);
}

void UiToggle::Awake() {
    Selectable::Awake();
    // Brings the graphic in line with the loaded isOn, without raising OnValueChanged.
    SetIsOnWithoutNotify(isOn);
}

void UiToggle::SetIsOnWithoutNotify(bool value) {
    isOn = value;
    if (graphic) graphic->SetActive(isOn);
}

void UiToggle::SetIsOn(bool value) {
    if (value == isOn) return;
    SetIsOnWithoutNotify(value);
    OnValueChanged.Raise(isOn);
}

void UiToggle::OnPointerClick(PointerEventData&) {
    Submit();
}

bool UiToggle::Submit() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return false;
    SetIsOn(!isOn);
    return true;
}

}  // namespace Platform
