#pragma once
// An on/off control: a click flips it, `graphic` (an object) is shown while it
// is on, and OnValueChanged tells the new state. (The framework's sliding
// switch builds on this; its name there is Toggle.)
#include "platform/scene/Event.hpp"
#include "platform/ui/Selectable.hpp"

namespace Platform {

class UiToggle : public Selectable, public IPointerClickHandler {
public:
    bool isOn = false;
    GameObject* graphic = nullptr;
    Event<bool> OnValueChanged;

    void Read(FieldReader& fields);
    void Awake() override;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    void OnPointerClick(PointerEventData& event) override;
    bool Submit() override;
};

}  // namespace Platform
