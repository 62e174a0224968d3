/*
 * Appends one OverlayDraw per call, in call order, each stored as a centre and half extents.
 */
#include "platform/render/Overlay2D.hpp"

#include <algorithm>

namespace Platform {

void Overlay2D::Quad(const ScreenRect& rect, const Color& color) {
    // The rectangle comes as corner and full size: {20, 20, 300, 60} becomes centre (170, 50) and
    // half size (150, 30).
    items.push_back({{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f},
                     {rect.width * 0.5f, rect.height * 0.5f},
                     color,
                     SpriteShape::Square,
                     0});
}

void Overlay2D::Disc(const Vector2& centre, float radius, const Color& color) {
    items.push_back({centre, {radius, radius}, color, SpriteShape::Disc, 0});
}

void Overlay2D::Ring(const Vector2& centre, float radius, float innerShare, const Color& color) {
    items.push_back(
        {centre, {radius, radius}, color, SpriteShape::Ring, std::clamp(innerShare, 0.0f, 1.0f)});
}

}  // namespace Platform
