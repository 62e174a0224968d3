/*
 * Scales a rectangle so its reference size fits its parent, centred, and stretches its height to
 * fill the parent's.
 */
#include "framework/ui/FitInsideRect.hpp"

#include <algorithm>

#include "platform/scene/GameObject.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/ui/RectTransform.hpp"

namespace Vantoril::UI::Layouts {

void FitInsideRect::Read(Platform::FieldReader& fields) {
    fields.Field("refSize", refSize);
    // FitInside divides by both sides, so zero must not get through.
    if (refSize.x <= 0 || refSize.y <= 0)
        fields.Fail("refSize", "must be positive in both directions");
}

FitInsideRect::Fitted FitInsideRect::FitInside(const Platform::Vector2& reference,
                                               const Platform::Vector2& parent) {
    if (parent.x <= 0 || parent.y <= 0) return {1, reference};
    const float scale = std::min(parent.x / reference.x, parent.y / reference.y);
    // Reference 1000x500 in a 500x500 parent: scale min(0.5, 1) = 0.5 and size 1000x1000, which
    // covers 500x500 once scaled.
    return {scale, {reference.x, parent.y / scale}};
}

void FitInsideRect::Fit() {
    auto* rect = GetComponent<Platform::RectTransform>();
    const Platform::GameObject* parent = gameObject().Parent();
    const auto* parentRect = parent ? parent->GetComponent<Platform::RectTransform>() : nullptr;
    if (!rect || !parentRect) return;
    const Fitted fitted = FitInside(refSize, parentRect->Size());
    // With both anchors on one point, the size delta set below is the size itself.
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->pivot = {0.5f, 0.5f};
    rect->SetAnchoredPosition({0, 0});
    rect->SetSizeDelta(fitted.size);
    transform().SetLocalScale({fitted.scale, fitted.scale, 1});
}

}  // namespace Vantoril::UI::Layouts
