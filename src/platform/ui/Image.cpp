/*
 * Turns an image's settings into quads for the draw list. Populate prepares one quad with colour,
 * texture and uv, then adds it whole, splits it into a nine-slice grid or cuts it to the fill
 * amount. Rectangles have y running up while v runs down the atlas, so vertical steps pair a low y
 * with a high v.
 */
#include "platform/ui/Image.hpp"

#include <algorithm>

#include "platform/ui/UiResources.hpp"

namespace Platform {

Color ToGrayscale(const Color& c) {
    // The weights add up to 1, so white stays white; pure green becomes 0.587.
    const float y = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return {y, y, y, c.a};
}

void Image::Read(FieldReader& fields) {
    ReadGraphic(fields);
    fields.Field("sprite", sprite);
    fields.Enum("imageType", type,
                {{"Simple", ImageType::Simple},
                 {"Sliced", ImageType::Sliced},
                 {"Filled", ImageType::Filled}});
    fields.Enum("fillMethod", fillMethod,
                {{"Horizontal", FillMethod::Horizontal},
                 {"Vertical", FillMethod::Vertical},
                 {"Radial360", FillMethod::Radial360}});
    fields.Field("fillOrigin", fillOrigin);
    fields.Field("fillAmount", fillAmount);
    fields.Field("fillClockwise", fillClockwise);
    fields.Field("grayscale", grayscale);
    if (fillAmount < 0 || fillAmount > 1) fields.Fail("fillAmount", "must be within [0, 1]");
    // A radial fill can start at any of four sides, the straight ones at either of two ends, so
    // fillMethod has to be read before this check.
    const int origins = fillMethod == FillMethod::Radial360 ? 4 : 2;
    if (fillOrigin < 0 || fillOrigin >= origins)
        fields.Fail("fillOrigin", "must be 0 to " + std::to_string(origins - 1) + " for this fill");
}

// Values set at run time are clamped, whereas Read rejects authored ones out of range.
void Image::SetFillAmount(float value) {
    fillAmount = std::clamp(value, 0.0f, 1.0f);
}

void Image::Populate(UiDrawContext& context) {
    UiQuad quad;
    quad.rect = context.rect;
    quad.color = DrawnColor(context.alpha);
    quad.grayscale = grayscale;
    if (grayscale) quad.color = ToGrayscale(quad.color);
    const UiSprite* s = sprite.empty() ? nullptr : context.resources.Sprites().Find(sprite);
    if (s) {
        quad.texture = s->region.texture;
        quad.uv = s->region.uv;
    }
    // Filled is tested first, so a filled image ignores its sprite's border. A sliced one without
    // a sprite or border falls through to the single stretched quad.
    if (type == ImageType::Filled) return PopulateFilled(context, quad);
    if (type == ImageType::Sliced && s && s->border != Vector4(0, 0, 0, 0))
        return PopulateSliced(context, *s, quad);
    context.Add(quad);
}

void Image::PopulateSliced(UiDrawContext& context, const UiSprite& s, UiQuad base) {
    const ScreenRect r = context.rect;
    // Corners keep their texel size in canvas units; when the rectangle is
    // smaller than both corners they shrink together.
    float left = s.border.x * context.scale.x, right = s.border.z * context.scale.x;
    float bottom = s.border.y * context.scale.y, top = s.border.w * context.scale.y;
    // Both sides scale by one factor, keeping their proportion: borders of 20 and 30 in a width of
    // 25 become 10 and 15. The middle column is then 0 wide and Add drops it.
    if (left + right > r.width && left + right > 0) {
        const float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        const float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
    const float ys[4] = {r.y, r.y + bottom, r.y + r.height - top, r.y + r.height};
    const UvRect& uv = s.region.uv;
    // Texture coordinates per texel. The cuts below use the unscaled border, so shrunken corners
    // still show their whole picture: u from 0 to 0.5 over 100 texels puts a border of 20 at 0.1.
    const float du = (uv.u1 - uv.u0) / s.Size().x, dv = (uv.v1 - uv.v0) / s.Size().y;
    const float us[4] = {uv.u0, uv.u0 + s.border.x * du, uv.u1 - s.border.z * du, uv.u1};
    // v runs down the atlas: the bottom row of quads samples the sprite's bottom.
    const float vs[4] = {uv.v1, uv.v1 - s.border.y * dv, uv.v0 + s.border.w * dv, uv.v0};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            UiQuad q = base;
            q.rect = {xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            q.uv = {us[col], vs[row + 1], us[col + 1], vs[row]};
            // A middle the picture covers whole is its plain colour, which
            // costs no lookups and hides what lies under it; an empty one
            // draws nothing.
            if (row == 1 && col == 1 && s.middle == UiSpriteMiddle::Empty) continue;
            if (row == 1 && col == 1 && s.middle == UiSpriteMiddle::Full) q.texture = 0;
            context.Add(q);
        }
}

void Image::PopulateFilled(UiDrawContext& context, UiQuad quad) {
    if (fillAmount <= 0) return;
    const float a = fillAmount;
    // References into the by-value quad: trimming them changes this copy, never the image's own
    // rectangle.
    ScreenRect& r = quad.rect;
    UvRect& uv = quad.uv;
    switch (fillMethod) {
        case FillMethod::Horizontal: {
            // Rectangle and uv are cut by the same fraction, so the picture is cropped, not
            // squeezed.
            const float w = r.width * a, du = (uv.u1 - uv.u0) * a;
            if (fillOrigin == 0) {
                r.width = w;
                uv.u1 = uv.u0 + du;
            } else {
                // Must run before the width changes. It holds the right edge still: a width of 200
                // at 0.25 moves x by 150 and leaves 50.
                r.x += r.width - w;
                r.width = w;
                uv.u0 = uv.u1 - du;
            }
            break;
        }
        case FillMethod::Vertical: {
            const float h = r.height * a, dv = (uv.v1 - uv.v0) * a;
            if (fillOrigin == 0) {  // from the bottom: keep the bottom texels (v1)
                r.height = h;
                uv.v0 = uv.v1 - dv;
            } else {
                r.y += r.height - h;
                r.height = h;
                uv.v1 = uv.v0 + dv;
            }
            break;
        }
        case FillMethod::Radial360: {
            // A full circle needs no sweep and is added as a plain quad.
            if (a >= 1) break;
            // Degrees run counter-clockwise from the right, indexed by fillOrigin: bottom, right,
            // top, left.
            static constexpr float kStart[4] = {270, 0, 90, 180};
            quad.radial.active = true;
            quad.radial.center = {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
            quad.radial.startDegrees = kStart[fillOrigin & 3];
            // A negative sweep is clockwise: a quarter from the bottom goes from 270 to 180, the
            // left side.
            quad.radial.sweepDegrees = 360 * a * (fillClockwise ? -1.0f : 1.0f);
            break;
        }
    }
    context.Add(quad);
}

}  // namespace Platform
