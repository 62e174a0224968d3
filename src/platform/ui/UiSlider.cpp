/*
 * Keeps a value within a range and shows it by moving the anchors of a fill and a handle. Pointer
 * presses and drags go to SetFromPointer, which turns a screen position into a fraction of the
 * track. Values set through SetValue or SetValueWithoutNotify are clamped, stored and then shown
 * by UpdateVisuals.
 */
#include "platform/ui/UiSlider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.hpp"

namespace Platform {

void UiSlider::Read(FieldReader& fields) {
    ReadSelectable(fields);
    fields.Reference("fillRect", fillRect);
    fields.Reference("handleRect", handleRect);
    fields.Enum("direction", direction,
                {{"LeftToRight", SliderDirection::LeftToRight},
                 {"RightToLeft", SliderDirection::RightToLeft},
                 {"BottomToTop", SliderDirection::BottomToTop},
                 {"TopToBottom", SliderDirection::TopToBottom}});
    fields.Field("minValue", minValue);
    fields.Field("maxValue", maxValue);
    fields.Field("wholeNumbers", wholeNumbers);
    fields.Field("value", value);
    // Equal bounds are accepted. The value itself is brought into range later, in Awake.
    if (maxValue < minValue) fields.Fail("maxValue", "must not be below minValue");
}

void UiSlider::Awake() {
    Selectable::Awake();
    value = Clamped(value);
    UpdateVisuals();
}

float UiSlider::Clamped(float v) const {
    // std::clamp needs minValue not above maxValue, which Read checks. In a range of 0 to 10 with
    // whole numbers, 12.7 gives 10 and 3.6 gives 4.
    v = std::clamp(v, minValue, maxValue);
    return wholeNumbers ? std::round(v) : v;
}

float UiSlider::NormalizedValue() const {
    // Equal bounds give 0 instead of a division by zero. In 10 to 30, the value 15 gives 0.25.
    return maxValue > minValue ? (value - minValue) / (maxValue - minValue) : 0;
}

void UiSlider::SetValueWithoutNotify(float newValue) {
    value = Clamped(newValue);
    UpdateVisuals();
}

void UiSlider::SetValue(float newValue) {
    const float old = value;
    SetValueWithoutNotify(newValue);
    // Compares after clamping: asking for 15 when the value is already at a maximum of 10 raises
    // nothing.
    if (value != old) OnValueChanged.Raise(value);
}

void UiSlider::UpdateVisuals() {
    const float n = NormalizedValue();
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    // Only the sliding axis changes. At 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed.
    if (fillRect) {
        Vector2 min = fillRect->anchorMin, max = fillRect->anchorMax;
        min[axis] = reversed ? 1 - n : 0;
        max[axis] = reversed ? 1 : n;
        fillRect->SetAnchors(min, max);
    }
    if (handleRect) {
        Vector2 min = handleRect->anchorMin, max = handleRect->anchorMax;
        // Both anchors meet at one point, so the handle moves along the track without stretching.
        min[axis] = max[axis] = reversed ? 1 - n : n;
        handleRect->SetAnchors(min, max);
    }
}

void UiSlider::SetFromPointer(const Vector2& screen) {
    // The track is the fill's (or handle's) parent rectangle, else the slider's own.
    const RectTransform* track = GetComponent<RectTransform>();
    // The parent is measured, not the part, because the fill's own rectangle changes with the
    // value.
    for (RectTransform* part : {fillRect, handleRect})
        if (part && part->gameObject().Parent())
            if (auto* rt = part->gameObject().Parent()->GetComponent<RectTransform>()) {
                track = rt;
                break;
            }
    if (!track) return;
    const ScreenRect r = track->WorldRect();
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const float length = horizontal ? r.width : r.height;
    // A track without length would mean dividing by zero.
    if (length <= 0) return;
    float n = horizontal ? (screen.x - r.x) / length : (screen.y - r.y) / length;
    // Pointers beyond the ends hold the end value. On a track from 100 with length 200, a pointer
    // at 150 gives 0.25, or 0.75 when reversed.
    n = std::clamp(n, 0.0f, 1.0f);
    SetNormalizedValue(reversed ? 1 - n : n);
}

void UiSlider::OnPointerDown(PointerEventData& event) {
    Selectable::OnPointerDown(event);
    if (IsInteractable()) SetFromPointer(event.position);
}

void UiSlider::OnDrag(PointerEventData& event) {
    // Checked on each drag event, so a slider that stops being interactable midway stops
    // following.
    if (IsInteractable()) SetFromPointer(event.position);
}

}  // namespace Platform
