#pragma once
// Flat shapes drawn over the scene in screen pixels, for on-screen controls
// and, later, the UI toolkit. Coordinates follow the Screen: pixels from the
// bottom-left corner, x right, y up. Items are drawn in the order given,
// after the 3D scene and without depth, then cleared by Render.
//
//   Platform::Overlay2D& overlay = renderer.Overlay();
//   overlay.Disc({200, 200}, 120, {1, 1, 1, 0.25f});   // joystick base
//   overlay.Ring({200, 200}, 120, 0.9f, {1, 1, 1, 0.6f});
//   overlay.Disc(knob, 50, {1, 1, 1, 0.8f});
//   overlay.Quad({20, 20, 300, 60}, {0, 0, 0, 0.5f});  // x, y, width, height
//
// Colours are sRGB as authored; alpha blends. Edges are anti-aliased.
#include <vector>

#include "platform/math/Math.hpp"
#include "platform/render/RenderList.hpp"
#include "platform/render/Screen.hpp"

namespace Platform {

class Overlay2D {
public:
    void Quad(const ScreenRect& rect, const Color& color);
    void Disc(const Vector2& centre, float radius, const Color& color);
    // A band from innerShare * radius to radius.
    void Ring(const Vector2& centre, float radius, float innerShare, const Color& color);

    const std::vector<OverlayDraw>& Items() const { return items; }
    void Clear() { items.clear(); }

private:
    std::vector<OverlayDraw> items;
};

}  // namespace Platform
