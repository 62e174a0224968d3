/*
 * Converts the ordered quad list into triangles and the draws that cut them up. BuildUiMesh first
 * asks HiddenQuads which quads can be dropped, then sends each remaining one to AddQuad or, for a
 * radial cut, AddSweep; both make their vertices with At. It then extends the last draw or opens a
 * new one. Order is kept throughout, since blending depends on it.
 */
#include "platform/ui/UiMesh.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Platform {

namespace {

// Degrees in one radian: multiply to get degrees, divide to get radians.
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

// Interpolates the texture coordinates for a point in the quad. With x = 10 and width 40, a point
// at 20 is a quarter across, so u runs 0.25 of the way from u0 to u1. A quad without width or
// height uses 0 and avoids dividing by zero.
UiVertex At(const UiQuad& q, float x, float y) {
    const float fx = q.rect.width > 0 ? (x - q.rect.x) / q.rect.width : 0;
    const float fy = q.rect.height > 0 ? (y - q.rect.y) / q.rect.height : 0;
    // The top edge samples v0, the bottom edge v1.
    return {x, y, q.uv.u0 + (q.uv.u1 - q.uv.u0) * fx, q.uv.v1 + (q.uv.v0 - q.uv.v1) * fy, q.color};
}

// Where a ray from the centre at `degrees` leaves the rectangle.
Vector2 Edge(const UiQuad& q, const Vector2& c, float degrees) {
    // Expects the centre to lie inside the rectangle. The nearer of the two sides the ray heads
    // for wins: from the middle of a 100 by 60 quad at 45 degrees, tx is about 70.7 and ty about
    // 42.4, so it leaves through the top at (30, 30) from the centre.
    const float a = degrees / kDegrees;
    const Vector2 d{std::cos(a), std::sin(a)};
    const float hx = d.x > 0 ? q.rect.x + q.rect.width - c.x : c.x - q.rect.x;
    const float hy = d.y > 0 ? q.rect.y + q.rect.height - c.y : c.y - q.rect.y;
    // A ray almost parallel to a side never reaches it; the huge distance lets the other side win.
    const float tx = std::abs(d.x) > 1e-6f ? hx / std::abs(d.x) : 1e30f;
    const float ty = std::abs(d.y) > 1e-6f ? hy / std::abs(d.y) : 1e30f;
    return c + d * std::min(tx, ty);
}

// Corners go counter-clockwise from the bottom left, and the two triangles share the diagonal from
// corner 0 to corner 2.
void AddQuad(const UiQuad& q, UiMesh& out) {
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    const ScreenRect& r = q.rect;
    out.vertices.push_back(At(q, r.x, r.y));
    out.vertices.push_back(At(q, r.x + r.width, r.y));
    out.vertices.push_back(At(q, r.x + r.width, r.y + r.height));
    out.vertices.push_back(At(q, r.x, r.y + r.height));
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) out.indices.push_back(base + i);
}

void AddSweep(const UiQuad& q, UiMesh& out) {
    const Vector2 c = q.radial.center;
    const float sweep = std::clamp(q.radial.sweepDegrees, -360.0f, 360.0f);
    // Nothing is added for an empty sweep, and BuildUiMesh then makes no draw for it.
    if (std::abs(sweep) < 1e-4f) return;
    const float dir = sweep > 0 ? 1.0f : -1.0f;
    // Angles along the sweep: its two ends and every corner between them, so
    // each fan triangle lies against one edge of the rectangle.
    std::vector<float> steps{0, std::abs(sweep)};
    const ScreenRect& r = q.rect;
    for (Vector2 corner : {Vector2{r.x, r.y}, Vector2{r.x + r.width, r.y},
                           Vector2{r.x + r.width, r.y + r.height}, Vector2{r.x, r.y + r.height}}) {
        const float a = std::atan2(corner.y - c.y, corner.x - c.x) * kDegrees;
        // How far along the sweep the corner lies, from 0 to 360. Starting at 90 and going
        // clockwise, a corner at 45 gives (45 - 90) * -1 + 720 = 765, which is 45; one at 135
        // gives 315. Adding 720 keeps fmod's input positive for ordinary start angles.
        float along = std::fmod((a - q.radial.startDegrees) * dir + 720.0f, 360.0f);
        if (along > 0 && along < std::abs(sweep)) steps.push_back(along);
    }
    // Corners were added in rectangle order, but the fan needs them by angle.
    std::sort(steps.begin(), steps.end());
    const auto centre = static_cast<std::uint32_t>(out.vertices.size());
    out.vertices.push_back(At(q, c.x, c.y));
    for (float s : steps) {
        const Vector2 p = Edge(q, c, q.radial.startDegrees + dir * s);
        out.vertices.push_back(At(q, p.x, p.y));
    }
    // Steps 0, 45 and 90 make three rim vertices and two triangles. Clockwise sweeps yield
    // clockwise triangles, so drawing must not cull by facing.
    for (std::uint32_t i = 1; i + 1 < out.vertices.size() - centre; ++i)
        for (std::uint32_t k : {0u, i, i + 1}) out.indices.push_back(centre + k);
}

// A textured quad doesn't count even at alpha 1, because its coverage can be lower.
bool Opaque(const UiQuad& q) {
    return q.texture == 0 && q.color.a >= 1;
}

bool Contains(const ScreenRect& outer, const ScreenRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// Too small to hide enough to pay for the comparisons.
constexpr float kMinHidingArea = 32 * 32;

// The quads a later opaque quad covers whole, by index. Walked from the top
// down, each quad is checked against the opaque ones drawn after it.
std::vector<bool> HiddenQuads(const std::vector<UiQuad>& quads) {
    std::vector<bool> hidden(quads.size(), false);
    std::vector<const UiQuad*> above;
    for (std::size_t i = quads.size(); i-- > 0;) {
        const UiQuad& q = quads[i];
        for (const UiQuad* cover : above)
            // A clipped cover hides only inside its clip, which is the
            // quad's own when they share it.
            if ((cover->clip < 0 || cover->clip == q.clip) && Contains(cover->rect, q.rect)) {
                hidden[i] = true;
                break;
            }
        // Hidden quads needn't be listed, as whatever covers them also covers all they could hide.
        // A radial quad fills only part of its rectangle, so it hides nothing.
        if (!hidden[i] && Opaque(q) && !q.radial.active &&
            q.rect.width * q.rect.height >= kMinHidingArea)
            above.push_back(&q);
    }
    return hidden;
}

// Alpha isn't checked, so a translucent dimmer qualifies too.
bool CoversScreen(const UiQuad& q, const Vector2& screen) {
    return screen.x > 0 && screen.y > 0 && q.texture == 0 && q.clip < 0 && !q.radial.active &&
           q.rect.x <= 0 && q.rect.y <= 0 && q.rect.x + q.rect.width >= screen.x &&
           q.rect.y + q.rect.height >= screen.y;
}

}  // namespace

void BuildUiMesh(const UiDrawList& list, UiMesh& out, const UiMeshOptions& options) {
    out.vertices.clear();
    out.indices.clear();
    out.draws.clear();
    out.backdrop.clear();
    const std::vector<bool> hidden =
        options.leaveOutHidden ? HiddenQuads(list.quads) : std::vector<bool>(list.quads.size());
    // Once a visible quad fails to cover the screen this stays false, so the backdrop is an
    // unbroken run from the bottom.
    bool atBottom = true;
    for (std::size_t i = 0; i < list.quads.size(); ++i) {
        const UiQuad& q = list.quads[i];
        if (hidden[i]) continue;
        const auto first = static_cast<std::uint32_t>(out.indices.size());
        if (q.radial.active)
            AddSweep(q, out);
        else
            AddQuad(q, out);
        const auto count = static_cast<std::uint32_t>(out.indices.size()) - first;
        if (count == 0) continue;
        const bool opaque = Opaque(q);
        atBottom = atBottom && CoversScreen(q, options.screen);
        if (atBottom) {
            out.backdrop.push_back(q.color);
            out.draws.push_back({q.texture, q.clip, first, count, opaque});
            continue;
        }
        // Equal counts mean the last draw, if any, belongs to the backdrop and must not grow.
        // After two backdrop quads the third quad opens draw 3; the fourth may join it.
        const bool backdropBefore = out.draws.size() == out.backdrop.size();
        if (!out.draws.empty() && !backdropBefore && out.draws.back().texture == q.texture &&
            out.draws.back().clip == q.clip && out.draws.back().opaque == opaque)
            out.draws.back().indexCount += count;
        else
            out.draws.push_back({q.texture, q.clip, first, count, opaque});
    }
}

}  // namespace Platform
