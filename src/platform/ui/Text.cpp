/*
 * Draws a label as glyph quads and measures it. Populate picks a raster size from the drawn
 * height, reuses or rebuilds the cached layout for that size, then walks the lines and glyphs,
 * bringing raster pixels to screen size with one stretch factor. Line edges snap to whole pixels
 * only at rest. PreferredSize makes a layout of its own and leaves the cache alone.
 */
#include "platform/ui/Text.hpp"

#include <cmath>

#include "platform/ui/UiResources.hpp"

namespace Platform {

void Text::Read(FieldReader& fields) {
    ReadGraphic(fields);
    fields.Field("text", text);
    fields.Field("fontSize", fontSize);
    fields.Enum("alignment", alignment,
                {{"UpperLeft", TextAnchor::UpperLeft},
                 {"UpperCenter", TextAnchor::UpperCenter},
                 {"UpperRight", TextAnchor::UpperRight},
                 {"MiddleLeft", TextAnchor::MiddleLeft},
                 {"MiddleCenter", TextAnchor::MiddleCenter},
                 {"MiddleRight", TextAnchor::MiddleRight},
                 {"LowerLeft", TextAnchor::LowerLeft},
                 {"LowerCenter", TextAnchor::LowerCenter},
                 {"LowerRight", TextAnchor::LowerRight}});
    fields.Field("wrap", wrap);
    fields.Field("lineSpacing", lineSpacing);
    if (fontSize <= 0) fields.Fail("fontSize", "must be positive");
}

Vector2 Text::PreferredSize(const Font& font, float pixelsPerUnit, float width) const {
    const int px = std::max(1, static_cast<int>(std::lround(fontSize * pixelsPerUnit)));
    // Layout works in pixels: at 2 pixels per unit a width of 100 wraps at 200, and a result 180
    // wide is returned as 90.
    const auto layout = LayoutText(font, DecodeUtf8(text), px,
                                   width > 0 && wrap ? width * pixelsPerUnit : 0, lineSpacing);
    return Vector2(layout.width, layout.height) / pixelsPerUnit;
}

int Text::RasterSize(float drawnPixels, bool atRest) {
    if (drawnPixels < 0.5f) return 0;
    if (atRest) return std::max(1, static_cast<int>(std::lround(drawnPixels)));
    // Rounds the base-2 logarithm to the nearest quarter: 50 gives 5.64, which becomes 5.75 and so
    // a size of 54. Populate then stretches by 50/54.
    const float steps = std::round(std::log2(drawnPixels) * 4) / 4;
    return std::max(1, static_cast<int>(std::lround(std::exp2(steps))));
}

void Text::Populate(UiDrawContext& context) {
    const float drawn = fontSize * context.scale.y;
    const bool atRest =
        std::abs(context.scale.y - context.canvasScale) <= 1e-4f * context.canvasScale;
    const int px = RasterSize(drawn, atRest);
    if (px < 1 || text.empty()) return;
    // Glyph pixels per raster pixel: 1 at rest.
    const float stretch = drawn / static_cast<float>(px);
    const Font& font = context.resources.Typeface();
    const ScreenRect r = context.rect;
    // The layout is made in raster pixels, so the screen width is divided by the stretch to match.
    const float maxWidth = wrap ? r.width / stretch : 0;
    // Colour, alignment and position are applied after the layout, so changing them does not
    // rebuild it.
    if (cache.pixelSize != px || cache.text != text || cache.maxWidth != maxWidth ||
        cache.lineSpacing != lineSpacing) {
        cache.layout = LayoutText(font, DecodeUtf8(text), px, maxWidth, lineSpacing);
        cache.text = text;
        cache.pixelSize = px;
        cache.maxWidth = maxWidth;
        cache.lineSpacing = lineSpacing;
    }
    const TextLayoutResult& layout = cache.layout;
    const int a = static_cast<int>(alignment);
    // Relies on TextAnchor listing three columns per row from the top: MiddleRight is 5, giving
    // column 2 and row 1. Reordering the enum would break this.
    const int column = a % 3, row = a / 3;
    const float height = layout.height * stretch;
    // Screen y grows upwards here, so the upper edge is y plus height and baselines are subtracted
    // from it.
    float top = r.y + r.height;  // upper
    if (row == 1) top = r.y + (r.height + height) * 0.5f;
    if (row == 2) top = r.y + height;
    if (atRest) top = std::round(top);

    UiQuad quad;
    quad.kind = UiQuadKind::Glyph;
    quad.color = DrawnColor(context.alpha);
    for (std::size_t l = 0; l < layout.lines.size(); ++l) {
        const TextLine& line = layout.lines[l];
        const float width = line.width * stretch;
        float left = r.x;
        if (column == 1) left = r.x + (r.width - width) * 0.5f;
        if (column == 2) left = r.x + r.width - width;
        if (atRest) left = std::round(left);
        const float baseline = top - std::round(layout.Baseline(l)) * stretch;
        for (std::size_t g = line.first; g < line.first + line.count; ++g) {
            const RasterGlyph& raster =
                font.Raster(layout.glyphs[g].glyph, px, context.resources.Atlas());
            if (raster.empty) continue;
            const float x = left + (std::round(layout.glyphs[g].x) + raster.left) * stretch;
            const float yTop = baseline + raster.top * stretch;
            const float w = raster.region.width * stretch, h = raster.region.height * stretch;
            // The rectangle starts at its lower edge, hence the height taken off the glyph's top.
            quad.rect = {x, yTop - h, w, h};
            quad.texture = raster.region.texture;
            quad.uv = raster.region.uv;
            context.Add(quad);
        }
    }
}

}  // namespace Platform
