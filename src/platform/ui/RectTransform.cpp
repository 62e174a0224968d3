/*
 * Resolves a rectangle's size from its anchors and answers queries in screen pixels. Size and
 * LocalRect work from the current fields, while WorldCorners, ScreenToLocal and Contains use what
 * SetWorld last stored, so they lag behind field changes until the next layout pass.
 */
#include "platform/ui/RectTransform.hpp"

#include "platform/scene/GameObject.hpp"
#include "platform/ui/Canvas.hpp"

namespace Platform {

void RectTransform::Read(FieldReader& fields) {
    Vector2 anchor;
    // Shorthands come before the explicit fields, so that anchorMin or sizeDelta can override part
    // of them.
    if (fields.Field("anchor", anchor)) anchorMin = anchorMax = anchor;
    bool stretch = false;
    if (fields.Field("stretch", stretch) && stretch) Stretch();
    fields.Field("anchorMin", anchorMin);
    fields.Field("anchorMax", anchorMax);
    fields.Field("pivot", pivot);
    fields.Field("anchoredPosition", anchoredPosition);
    fields.Field("sizeDelta", sizeDelta);
}

// Inverse of OffsetMin and OffsetMax: corners (10, 20) and (110, 70) with a centred pivot give
// size (100, 50) and position (60, 45).
void RectTransform::SetOffsets(const Vector2& min, const Vector2& max) {
    sizeDelta = max - min;
    anchoredPosition = min + sizeDelta * pivot;
}

Vector2 RectTransform::Size() const {
    const GameObject* parent = gameObject().Parent();
    if (const Canvas* canvas = GetComponent<Canvas>(); canvas && canvas->IsRoot())
        return canvas->RootSize();
    Vector2 parentSize{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    // Parents without a RectTransform are passed over; with none found, the screen's size stands.
    for (const GameObject* p = parent; p; p = p->Parent()) {
        if (const auto* rt = p->GetComponent<RectTransform>()) {
            parentSize = rt->Size();
            break;
        }
        if (const Canvas* canvas = p->GetComponent<Canvas>(); canvas && canvas->IsRoot()) {
            parentSize = canvas->RootSize();
            break;
        }
    }
    // Anchors 0 to 1 in a parent 800 wide with a delta of -20 give 780.
    return (anchorMax - anchorMin) * parentSize + sizeDelta;
}

ScreenRect RectTransform::LocalRect() const {
    const Vector2 size = Size();
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

std::array<Vector2, 4> RectTransform::WorldCorners() const {
    const ScreenRect& r = worldRect;
    return {Vector2{r.x, r.y}, Vector2{r.x, r.y + r.height}, Vector2{r.x + r.width, r.y + r.height},
            Vector2{r.x + r.width, r.y}};
}

Vector2 RectTransform::ScreenToLocal(const Vector2& screen) const {
    // An object scaled to zero would otherwise divide by zero.
    const Vector2 s{worldScale.x == 0 ? 1e-6f : worldScale.x,
                    worldScale.y == 0 ? 1e-6f : worldScale.y};
    return (screen - worldPivot) / s;
}

bool RectTransform::Contains(const Vector2& screen) const {
    return worldRect.width > 0 && worldRect.height > 0 && worldRect.Contains(screen);
}

}  // namespace Platform
