#include "platform/ui/Button.hpp"

namespace Platform {

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

bool Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return false;
    OnClick.Raise();
    return true;
}

}  // namespace Platform
