/*
 * Moves a content rectangle inside a view rectangle in response to drags, wheel steps and a glide
 * that carries on after release. The pointer handlers and the glide go through SetContentPosition,
 * which holds switched-off axes still and clamps against bounds recomputed from the current layout
 * fields. OnBeginDrag records the two points OnDrag measures from, while LateUpdate samples the
 * content's motion between frames to build the velocity the glide spends once dragging ends. The
 * normalised getters and setters use the same bounds, but the setters write the position directly.
 */
#include "platform/ui/ScrollRect.hpp"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.hpp"
#include "platform/time/Time.hpp"

namespace Platform {

void ScrollRect::Read(FieldReader& fields) {
    fields.Reference("content", content);
    fields.Reference("viewport", viewport);
    fields.Field("horizontal", horizontal);
    fields.Field("vertical", vertical);
    fields.Field("inertia", inertia);
    fields.Field("decelerationRate", decelerationRate);
    fields.Field("scrollSensitivity", scrollSensitivity);
    // The rate is raised to the power of the frame time: above 1 the glide would speed up, and a
    // negative base has no real result for a fractional exponent.
    if (decelerationRate < 0 || decelerationRate > 1)
        fields.Fail("decelerationRate", "must be within [0, 1]");
}

void ScrollRect::Awake() {
    if (!viewport) viewport = GetComponent<RectTransform>();
}

RectTransform* ScrollRect::View() const {
    return viewport ? viewport : GetComponent<RectTransform>();
}

ScrollRect::Bounds ScrollRect::CurrentBounds() const {
    Bounds b{};
    const RectTransform* view = View();
    if (!view || !content) return b;
    const Vector2 viewSize = view->Size();
    // The view's pivot is the origin, so a 200 wide view with pivot 0.5 runs from -100 to 100.
    b.viewMin = -view->pivot * viewSize;
    b.viewMax = b.viewMin + viewSize;
    // The content is laid out inside the viewport (its parent).
    const Vector3 ls = content->gameObject().transform().LocalScale();
    const Vector2 size = content->Size() * Vector2(ls.x, ls.y);
    // The pivot picks the reference point between the two anchors. With both y anchors at 1 it is
    // the view's top edge, whatever the pivot.
    const Vector2 anchorPoint =
        b.viewMin + viewSize * (content->anchorMin +
                                (content->anchorMax - content->anchorMin) * content->pivot);
    const Vector2 pivotPos = anchorPoint + content->anchoredPosition;
    b.contentMin = pivotPos - content->pivot * size;
    b.contentMax = b.contentMin + size;
    return b;
}

Vector2 ScrollRect::ClampOffset(const Bounds& b) const {
    Vector2 offset{0, 0};
    // x: content shorter than the view sits at the left; y: at the top.
    const float cw = b.contentMax.x - b.contentMin.x, vw = b.viewMax.x - b.viewMin.x;
    // With the view at -100..100 and content at -250..50, the right edge falls 50 short and the
    // offset is +50.
    if (cw <= vw)
        offset.x = b.viewMin.x - b.contentMin.x;
    else if (b.contentMin.x > b.viewMin.x)
        offset.x = b.viewMin.x - b.contentMin.x;
    else if (b.contentMax.x < b.viewMax.x)
        offset.x = b.viewMax.x - b.contentMax.x;
    const float ch = b.contentMax.y - b.contentMin.y, vh = b.viewMax.y - b.viewMin.y;
    if (ch <= vh)
        offset.y = b.viewMax.y - b.contentMax.y;
    else if (b.contentMax.y < b.viewMax.y)
        offset.y = b.viewMax.y - b.contentMax.y;
    else if (b.contentMin.y > b.viewMin.y)
        offset.y = b.viewMin.y - b.contentMin.y;
    if (!horizontal) offset.x = 0;
    if (!vertical) offset.y = 0;
    return offset;
}

Vector2 ScrollRect::Clamp() {
    if (!content) return {0, 0};
    const Vector2 offset = ClampOffset(CurrentBounds());
    content->anchoredPosition += offset;
    return offset;
}

// Needs a non-null content; the callers check it first.
void ScrollRect::SetContentPosition(Vector2 position) {
    if (!horizontal) position.x = content->anchoredPosition.x;
    if (!vertical) position.y = content->anchoredPosition.y;
    content->anchoredPosition = position;
    Clamp();
}

void ScrollRect::OnBeginDrag(PointerEventData& event) {
    if (!content || !IsActiveAndEnabled()) return;
    dragging = true;
    velocity = {0, 0};
    dragStartContent = content->anchoredPosition;
    // From where the finger went down, so the content stays under it.
    dragStartPointer = event.pressPosition;
}

void ScrollRect::OnDrag(PointerEventData& event) {
    if (!dragging || !content) return;
    const RectTransform* view = View();
    // Dividing by the world scale turns pointer distance into content units: 30 at scale 2 moves
    // the content by 15. A zero scale is replaced by 1 to avoid dividing by zero.
    Vector2 scale = view ? view->WorldScale() : Vector2(1, 1);
    if (scale.x == 0) scale.x = 1;
    if (scale.y == 0) scale.y = 1;
    // Measured from the start of the drag, not from the last event, so movement past an end must
    // be dragged back before the content follows again.
    SetContentPosition(dragStartContent + (event.position - dragStartPointer) / scale);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    // The velocity is kept, as LateUpdate glides with it from here on.
    dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& event) {
    if (!content || !IsActiveAndEnabled()) return;
    velocity = {0, 0};
    Vector2 delta = event.scrollDelta * scrollSensitivity;
    // A vertical-only view scrolls with a sideways wheel too.
    if (vertical && !horizontal && delta.y == 0) delta.y = delta.x;
    // Wheel up shows what is above: the content moves down.
    SetContentPosition(content->anchoredPosition + Vector2(delta.x, -delta.y));
}

void ScrollRect::OnDisable() {
    dragging = false;
    velocity = {0, 0};
    // Without this, the first sample after enabling again would be measured from an outdated
    // position.
    hasPrevious = false;
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    const float dt = Time::UnscaledDeltaTime();
    const Vector2 position = content->anchoredPosition;
    if (dt > 0) {
        if (dragging && inertia && hasPrevious) {
            const Vector2 frameVelocity = (position - previousPosition) / dt;
            // Smooths the speed over several frames: at dt 0.02 the new sample counts for 0.2, and
            // from dt 0.1 up it replaces the old value entirely.
            velocity = glm::mix(velocity, frameVelocity, std::min(1.0f, dt * 10));
        } else if (!dragging && velocity != Vector2(0, 0)) {
            if (!inertia) {
                velocity = {0, 0};
            } else {
                // The power makes the slowdown independent of frame rate: at 0.135, one second
                // leaves 13.5% of the speed, whether taken in one step or many.
                velocity *= std::pow(decelerationRate, dt);
                // The decay nears zero without reaching it, so speeds below one unit per second
                // are cut off.
                if (std::abs(velocity.x) < 1) velocity.x = 0;
                if (std::abs(velocity.y) < 1) velocity.y = 0;
                SetContentPosition(position + velocity * dt);
                // Hitting an end stops the glide along that axis.
                const Vector2 moved = content->anchoredPosition - position;
                // At velocity 600 and dt 0.02 the step asked for is 12; if the clamp allows only
                // 5, the axis stops. A switched-off axis does not move either, so it loses its
                // velocity here too.
                if (std::abs(moved.x - velocity.x * dt) > 1e-3f) velocity.x = 0;
                if (std::abs(moved.y - velocity.y * dt) > 1e-3f) velocity.y = 0;
            }
        }
    }
    previousPosition = content->anchoredPosition;
    hasPrevious = true;
}

float ScrollRect::VerticalNormalizedPosition() const {
    const Bounds b = CurrentBounds();
    const float range = (b.contentMax.y - b.contentMin.y) - (b.viewMax.y - b.viewMin.y);
    // Content that fits counts as being at the top. Missing content lands here as well, because
    // its bounds are all zero.
    if (range <= 0) return 1;
    return std::clamp((b.viewMin.y - b.contentMin.y) / range, 0.0f, 1.0f);
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    if (!content) return;
    const Bounds b = CurrentBounds();
    const float range = (b.contentMax.y - b.contentMin.y) - (b.viewMax.y - b.viewMin.y);
    if (range <= 0) return;
    // Inverse of the getter: with a view 200 high and content 600 high the range is 400, so 0.25
    // puts the content's bottom 100 below the view's. The bounds shift one for one with
    // anchoredPosition, so the difference can be added to it directly.
    const float wantedMin = b.viewMin.y - std::clamp(value, 0.0f, 1.0f) * range;
    content->anchoredPosition.y += wantedMin - b.contentMin.y;
}

float ScrollRect::HorizontalNormalizedPosition() const {
    const Bounds b = CurrentBounds();
    const float range = (b.contentMax.x - b.contentMin.x) - (b.viewMax.x - b.viewMin.x);
    if (range <= 0) return 0;
    return std::clamp((b.viewMin.x - b.contentMin.x) / range, 0.0f, 1.0f);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    if (!content) return;
    const Bounds b = CurrentBounds();
    const float range = (b.contentMax.x - b.contentMin.x) - (b.viewMax.x - b.viewMin.x);
    if (range <= 0) return;
    const float wantedMin = b.viewMin.x - std::clamp(value, 0.0f, 1.0f) * range;
    content->anchoredPosition.x += wantedMin - b.contentMin.x;
}

}  // namespace Platform
