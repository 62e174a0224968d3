/*
 * Sizes a rectangle to cover its enclosing canvas at the shape given by refSize. Fit looks up the
 * canvas, takes its size and passes it to CoverSize, which does the arithmetic and touches no
 * component.
 */
#include "framework/ui/FitScreenRect.hpp"

#include "platform/scene/GameObject.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"

namespace Vantoril::UI::Layouts {

void FitScreenRect::Read(Platform::FieldReader& fields) {
    fields.Field("refSize", refSize);
}

Platform::Vector2 FitScreenRect::CoverSize(const Platform::Vector2& reference,
                                           const Platform::Vector2& canvas) {
    // A zero or negative side would break the divisions below, so the canvas size is returned
    // unchanged.
    if (reference.x <= 0 || reference.y <= 0 || canvas.x <= 0 || canvas.y <= 0) return canvas;
    const float referenceRatio = reference.x / reference.y;
    const float canvasRatio = canvas.x / canvas.y;
    // With 1080 x 1920 (ratio 0.5625), a 1200 x 1600 canvas (0.75) gives 1200 x 2133, taller than
    // the canvas; a 1080 x 2400 canvas (0.45) gives 1350 x 2400, wider than it.
    if (referenceRatio <= canvasRatio) return {canvas.x, canvas.x / referenceRatio};
    return {referenceRatio * canvas.y, canvas.y};
}

void FitScreenRect::Fit() {
    auto* rect = GetComponent<Platform::RectTransform>();
    auto* canvas = gameObject().GetComponentInParent<Platform::Canvas>(true);
    if (!rect || !canvas) return;
    auto* canvasRect = canvas->GetComponent<Platform::RectTransform>();
    const Platform::Vector2 size =
        canvasRect ? canvasRect->Size() : (canvas->IsRoot() ? canvas->RootSize() : rect->Size());
    rect->SetSizeDelta(CoverSize(refSize, size));
}

}  // namespace Vantoril::UI::Layouts
