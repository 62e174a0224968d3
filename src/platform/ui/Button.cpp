/*
 * Sends clicks, Submit and scripted presses through one check, then tells the interface system
 * before the button's own listeners.
 */
#include "platform/ui/Button.hpp"

#include "platform/ui/UiSystem.hpp"

namespace Platform {

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

bool Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return false;
    if (UiSystem* ui = UiSystem::Current()) ui->OnButtonPressed.Raise(*this);
    OnClick.Raise();
    return true;
}

}  // namespace Platform
