#pragma once
// A value between a minimum and a maximum, shown by stretching `fillRect`
// across its parent and placing `handleRect` at the value, and set by pressing
// or dragging over the slider (when interactable). Without an interactable
// use it is the game's fill bar.
#include "platform/scene/Event.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Selectable.hpp"

namespace Platform {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class UiSlider : public Selectable, public IDragHandler {
public:
    RectTransform* fillRect = nullptr;
    RectTransform* handleRect = nullptr;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
    Event<float> OnValueChanged;

    void Read(FieldReader& fields);
    void Awake() override;

    float Value() const { return value; }
    void SetValue(float newValue);
    void SetValueWithoutNotify(float newValue);
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized) {
        SetValue(minValue + (maxValue - minValue) * normalized);
    }

    void OnPointerDown(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;

private:
    float Clamped(float v) const;
    void UpdateVisuals();
    void SetFromPointer(const Vector2& screen);
};

}  // namespace Platform
