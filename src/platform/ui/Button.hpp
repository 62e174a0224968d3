#pragma once
// A control that acts on a click: OnClick is raised when a pointer that went
// down on it lifts over it, without a drag, while it is interactable.
#include "platform/scene/Event.hpp"
#include "platform/ui/Selectable.hpp"

namespace Platform {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> OnClick;

    void Read(FieldReader& fields) { ReadSelectable(fields); }
    void OnPointerClick(PointerEventData& event) override;
    // Acts as a click would (keyboard, gamepad, scripts); false when it cannot act.
    bool Press();
    bool Submit() override { return Press(); }
};

}  // namespace Platform
