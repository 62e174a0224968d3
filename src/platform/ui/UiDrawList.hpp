#pragma once
// What the interface toolkit hands the renderer each frame: an ordered list of
// textured, tinted quads in screen pixels, drawn first to last with straight
// (not premultiplied) alpha blending. Nothing here knows about GL; the 2D
// overlay batch binds it.
//
// Coordinates are screen pixels from the bottom-left corner, x right, y up
// (the same as Screen and pointer positions).
//
// Each quad:
//   rect      the pixels it covers.
//   uv        texture coordinates of its corners: (u0, v0) is the texel at the
//             quad's top-left corner, (u1, v1) at its bottom-right. v grows
//             downwards through the atlas rows (row 0 is the top row).
//   texture   0: no texture, a solid colour; n > 0: atlas page n - 1
//             (UiAtlas::Page), an 8-bit coverage image. The fragment colour
//             is `color` with alpha multiplied by the sampled coverage.
//   color     tint, with every enclosing canvas group's alpha already applied
//             and, when `grayscale` is set, already turned to grey.
//   grayscale informational: the image asked for the grey-scale material.
//   kind      Image or Glyph (glyphs are placed on whole pixels, one atlas
//             texel per pixel; sample them with nearest or linear alike).
//   clip      index into UiDrawList::clips, or -1: the quad is drawn only
//             inside that rectangle (a scissor). Quads wholly outside their
//             clip are already left out.
//   radial    when `radial.active`, only the part of the quad swept from
//             `startDegrees` by `sweepDegrees` (counter-clockwise positive,
//             0 = +x) about `center` (pixels) is drawn: a fragment at p is kept
//             when the angle of (p - center) measured from startDegrees in the
//             sweep's direction is at most |sweepDegrees|. Linear fills
//             (horizontal, vertical) are already cut into rect and uv.
//
// A renderer that would rather draw triangles takes BuildUiMesh (UiMesh.hpp):
// the same list as vertices, indices and draws by texture and clip, with the
// sweeps already cut into fans.
#include <cstdint>
#include <vector>

#include "platform/math/Math.hpp"
#include "platform/render/Screen.hpp"

namespace Platform {

struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    friend bool operator==(const UvRect&, const UvRect&) = default;
};

struct RadialCut {
    bool active = false;
    Vector2 center{0, 0};
    float startDegrees = 90;
    float sweepDegrees = 360;
};

enum class UiQuadKind : std::uint8_t { Image, Glyph };

struct UiQuad {
    ScreenRect rect;
    UvRect uv;
    int texture = 0;
    Color color = Colors::White;
    bool grayscale = false;
    UiQuadKind kind = UiQuadKind::Image;
    int clip = -1;
    RadialCut radial;
};

struct UiDrawList {
    std::vector<UiQuad> quads;
    std::vector<ScreenRect> clips;
    // Bumped whenever an atlas page gained pixels: re-upload the pages whose
    // UiAtlasPage::version changed.
    std::uint64_t atlasVersion = 0;

    void Clear() {
        quads.clear();
        clips.clear();
    }
};

}  // namespace Platform
