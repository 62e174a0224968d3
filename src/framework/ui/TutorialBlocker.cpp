/*
 * Surrounds a target rectangle with four blockers, or covers the whole area when there is none.
 * Show stores the target and lays the blockers out at once, and LateUpdate repeats the layout
 * while a target is set. Layout brings the target's corners into the area's local space and hands
 * each blocker its offsets through Place.
 */
#include "framework/ui/TutorialBlocker.hpp"

#include "platform/scene/GameObject.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiLayout.hpp"

namespace Vantoril::UI::Layouts {

using Platform::RectTransform;
using Platform::Vector2;

void TutorialBlocker::Read(Platform::FieldReader& fields) {
    fields.Reference("blockerUp", blockerUp);
    fields.Reference("blockerDown", blockerDown);
    fields.Reference("blockerLeft", blockerLeft);
    fields.Reference("blockerRight", blockerRight);
}

void TutorialBlocker::Show(RectTransform* value) {
    target = value;
    gameObject().SetActive(true);
    // The target's own layout is brought up to date first, because Layout reads its corners
    // straight away.
    if (value) Platform::UiLayout::Rebuild(*value);
    Layout();
}

void TutorialBlocker::Hide() {
    gameObject().SetActive(false);
}

void TutorialBlocker::LateUpdate() {
    if (target) Layout();
}

namespace {

void Place(RectTransform* blocker, const Vector2& pivot, const Vector2& offsetMin,
           const Vector2& offsetMax) {
    if (!blocker) return;
    // Stretched anchors make offsetMin count from the area's bottom left corner and offsetMax from
    // its top right, so zero offsets cover the area fully.
    blocker->SetAnchors({0, 0}, {1, 1});
    blocker->pivot = pivot;
    blocker->SetOffsets(offsetMin, offsetMax);
}

}  // namespace

void TutorialBlocker::Layout() {
    auto* area = GetComponent<RectTransform>();
    RectTransform* open = target.Get();
    if (!area || !open) {
        for (RectTransform* b : {blockerUp, blockerDown, blockerLeft, blockerRight})
            Place(b, {0.5f, 0.5f}, {0, 0}, {0, 0});
        return;
    }
    const auto corners = open->WorldCorners();
    // Corners 0 and 2 are opposite ones, the bottom left and the top right, and are enough to
    // describe the opening.
    const Vector2 low = area->ScreenToLocal(corners[0]);
    const Vector2 high = area->ScreenToLocal(corners[2]);
    const Platform::ScreenRect local = area->LocalRect();
    const float left = local.x, bottom = local.y;
    const float right = local.x + local.width, top = local.y + local.height;
    // For an area from -1000 to 1000 in height and a target from -200 to 200, the upper piece
    // starts 200 + 1000 = 1200 above the bottom, and the lower one ends at -200 - 1000 = -1200
    // from the top.
    Place(blockerUp, {0.5f, 0}, {0, high.y - bottom}, {0, 0});
    Place(blockerDown, {0.5f, 1}, {0, 0}, {0, low.y - top});
    // The side pieces fill the band beside the target only, so no part of the
    // area is dimmed twice; together the four still cover all but the target.
    Place(blockerLeft, {1, 0.5f}, {0, low.y - bottom}, {low.x - right, high.y - top});
    Place(blockerRight, {0, 0.5f}, {high.x - left, low.y - bottom}, {0, high.y - top});
}

}  // namespace Vantoril::UI::Layouts
