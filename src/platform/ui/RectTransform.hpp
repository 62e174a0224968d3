#pragma once
// A rectangle of the interface laid out inside its parent's rectangle:
// anchors (fractions of the parent), a pivot (fraction of itself), the pivot's
// offset from the anchors (anchored position) and the size beyond the anchors'
// span (size delta), all in canvas units. Scale is the object's own Transform
// scale (x, y), applied about the pivot, so scale tweens act on interfaces too.
//
// The layout pass (UiLayout) turns this into screen pixels and writes the
// pivot's position into the Transform, so world positions of interface objects
// are screen pixels. An object under a canvas without a RectTransform counts
// as one stretched over its parent.
#include <array>

#include "platform/render/Screen.hpp"
#include "platform/scene/Component.hpp"
#include "platform/templates/FieldReader.hpp"

namespace Platform {

class RectTransform final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    // Fields: anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta; the
    // shorthands "anchor": [x, y] (both anchors at one point) and
    // "stretch": true (anchors over the whole parent, size delta 0).
    void Read(FieldReader& fields);

    Vector2 AnchoredPosition() const { return anchoredPosition; }
    void SetAnchoredPosition(const Vector2& value) { anchoredPosition = value; }
    void SetSizeDelta(const Vector2& value) { sizeDelta = value; }
    void SetAnchors(const Vector2& min, const Vector2& max) {
        anchorMin = min;
        anchorMax = max;
    }
    // The edges relative to the anchors: lower-left and upper-right corners.
    Vector2 OffsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    Vector2 OffsetMax() const { return anchoredPosition + sizeDelta * (Vector2(1, 1) - pivot); }
    void SetOffsets(const Vector2& min, const Vector2& max);
    void Stretch() {
        SetAnchors({0, 0}, {1, 1});
        SetOffsets({0, 0}, {0, 0});
    }

    // Its size in canvas units, from the parents' current fields.
    Vector2 Size() const;
    // Its own rectangle with the pivot at the origin, canvas units.
    ScreenRect LocalRect() const;

    // From the last layout pass: screen pixels and the pixels per unit.
    ScreenRect WorldRect() const { return worldRect; }
    Vector2 WorldScale() const { return worldScale; }
    Vector2 WorldCenter() const {
        return {worldRect.x + worldRect.width * 0.5f, worldRect.y + worldRect.height * 0.5f};
    }
    // Lower-left, upper-left, upper-right, lower-right, in screen pixels.
    std::array<Vector2, 4> WorldCorners() const;
    Vector2 ScreenToLocal(const Vector2& screen) const;
    Vector2 LocalToScreen(const Vector2& local) const { return worldPivot + worldScale * local; }
    bool Contains(const Vector2& screen) const;

    // Set by the layout pass.
    void SetWorld(const ScreenRect& rect, const Vector2& pivotPosition, const Vector2& scale) {
        worldRect = rect;
        worldPivot = pivotPosition;
        worldScale = scale;
    }

private:
    ScreenRect worldRect;
    Vector2 worldPivot{0, 0};
    Vector2 worldScale{1, 1};
};

}  // namespace Platform
