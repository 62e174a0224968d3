/*
 * Drops quads that would show nothing, stamps the rest with the context's clip index, and mixes
 * the colour they carry.
 */
#include "platform/ui/Graphic.hpp"

#include <algorithm>

namespace Platform {

void UiDrawContext::Add(const UiQuad& quad) {
    if (quad.rect.width <= 0 || quad.rect.height <= 0 || quad.color.a <= 0) return;
    if (clipRect) {
        const ScreenRect& c = *clipRect;
        // Merely touching the clip's edge counts as outside.
        if (quad.rect.x >= c.x + c.width || quad.rect.x + quad.rect.width <= c.x ||
            quad.rect.y >= c.y + c.height || quad.rect.y + quad.rect.height <= c.y)
            return;
    }
    list.quads.push_back(quad);
    list.quads.back().clip = clip;
}

Color Graphic::DrawnColor(float groupAlpha) const {
    // Only alpha is clamped; the colour channels may exceed 1.
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b,
            std::clamp(color.a * tint.a * groupAlpha, 0.0f, 1.0f)};
}

}  // namespace Platform
