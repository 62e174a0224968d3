#pragma once
// A scroll view: `content` (a child of `viewport`) moves inside the viewport
// when dragged, keeps gliding after a flick (inertia, slowing by
// `decelerationRate` per second) and steps with the mouse wheel
// (`scrollSensitivity` canvas units per notch). Movement is clamped: the
// content never leaves a gap at either end, and content shorter than the
// viewport sits at its top (or left). Give the viewport a RectMask to clip.
//
// Normalised positions run 0 to 1: vertical 1 is the top, 0 the bottom;
// horizontal 0 is the left.
#include "platform/ui/PointerEvents.hpp"
#include "platform/ui/RectTransform.hpp"

namespace Platform {

class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;  // none: the scroll view's own rectangle
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 60;

    void Read(FieldReader& fields);
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

    void OnBeginDrag(PointerEventData& event) override;
    void OnDrag(PointerEventData& event) override;
    void OnEndDrag(PointerEventData& event) override;
    void OnScroll(PointerEventData& event) override;

    Vector2 Velocity() const { return velocity; }
    void SetVelocity(const Vector2& value) { velocity = value; }
    void StopMovement() { velocity = {0, 0}; }
    bool Dragging() const { return dragging; }
    void SetVertical(bool value) { vertical = value; }

    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);

private:
    struct Bounds {
        Vector2 viewMin, viewMax, contentMin, contentMax;
    };
    RectTransform* View() const;
    // Both in the viewport's units, from the current fields (not the last pass).
    Bounds CurrentBounds() const;
    // The move that brings content at these bounds back in bounds.
    Vector2 ClampOffset(const Bounds& b) const;
    // Moves the content so it is in bounds; returns the move it took.
    Vector2 Clamp();
    void SetContentPosition(Vector2 position);

    bool dragging = false;
    Vector2 velocity{0, 0};
    Vector2 dragStartContent{0, 0};
    Vector2 dragStartPointer{0, 0};
    Vector2 previousPosition{0, 0};
    bool hasPrevious = false;
};

}  // namespace Platform
