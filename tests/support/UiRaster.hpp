/*
 * RasteriseUi paints a draw list into a float RGB buffer and converts it to a picture once all the
 * blending is done. BuildUiMesh supplies the triangles, which are painted in mesh order, so later
 * ones land on top. For each pixel centre, Edge gives both the inside test and the interpolation
 * weights, OwnsEdge settles centres lying exactly on a side, and Coverage scales the alpha by the
 * atlas.
 */
#pragma once
// The interface drawn on the CPU from its triangle mesh, for pictures of
// screens in tests that need no GL context: each triangle of BuildUiMesh
// filled by the pixel centres it covers (shared edges drawn once), tinted by
// its vertex colours, its alpha times the atlas coverage, blended over what
// is there and cut to its clip rectangle, as the 2D batch would draw it. It
// draws every draw, a backdrop's too: what a renderer may fold in instead.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/Picture.hpp"
#include "platform/ui/UiAtlas.hpp"
#include "platform/ui/UiDrawList.hpp"
#include "platform/ui/UiMesh.hpp"

namespace Testing {

namespace UiRasterDetail {

// Exactly antisymmetric: the same edge walked either way gives the same
// magnitude, so a pixel on a shared edge is never left out by both sides.
inline double Edge(const Platform::UiVertex& a, const Platform::UiVertex& b, float x, float y) {
    // Ordering the endpoints by x, then y, makes both directions run identical arithmetic; only
    // the sign is put back on return.
    const bool swap = a.x > b.x || (a.x == b.x && a.y > b.y);
    const Platform::UiVertex& p = swap ? b : a;
    const Platform::UiVertex& q = swap ? a : b;
    const double e =
        (double(q.x) - p.x) * (double(y) - p.y) - (double(q.y) - p.y) * (double(x) - p.x);
    return swap ? -e : e;
}
// Of two triangles sharing an edge, exactly one owns the pixels on it.
inline bool OwnsEdge(const Platform::UiVertex& a, const Platform::UiVertex& b) {
    // A neighbour wound the same way walks the shared side in reverse, so dx and dy change sign
    // and just one of the two passes. With positive area and y growing downwards these are top and
    // left sides: of (0,0), (1,0), (0,1), the sides (0,0) to (1,0) and (0,1) to (0,0) are owned.
    const float dx = b.x - a.x, dy = b.y - a.y;
    return dy < 0 || (dy == 0 && dx > 0);
}
// Bilinear sample of the page. Texel centres sit at half positions: with width 4, u = 0.5 gives x
// = 1.5, an even mix of texels 1 and 2.
inline float Coverage(const Platform::UiAtlasPage& page, float u, float v) {
    const float x = u * static_cast<float>(page.width) - 0.5f;
    const float y = v * static_cast<float>(page.height) - 0.5f;
    // A cast alone would round towards zero. At u = 0, x is -0.5 and must give x0 = -1 and fx =
    // 0.5; the clamp in the lambda then reads the border texel for both neighbours.
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const auto at = [&page](int tx, int ty) {
        tx = std::clamp(tx, 0, page.width - 1);
        ty = std::clamp(ty, 0, page.height - 1);
        return static_cast<float>(page.pixels[static_cast<std::size_t>(ty) * page.width + tx]);
    };
    const float top = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx;
    const float bottom = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx;
    return (top * (1 - fy) + bottom * fy) / 255.0f;
}

}  // namespace UiRasterDetail

inline Platform::Picture RasteriseUi(const Platform::UiDrawList& list,
                                     const Platform::UiAtlas& atlas, int width, int height,
                                     Platform::Color background,
                                     const Platform::UiMeshOptions& options = {}) {
    using namespace UiRasterDetail;
    // Kept as floats so that stacked translucent draws are rounded to bytes once, at the end.
    std::vector<float> rgb(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = background.r;
        rgb[i + 1] = background.g;
        rgb[i + 2] = background.b;
    }
    Platform::UiMesh mesh;
    Platform::BuildUiMesh(list, mesh, options);
    for (const Platform::UiDraw& draw : mesh.draws) {
        Platform::ScreenRect clip{0, 0, static_cast<float>(width), static_cast<float>(height)};
        if (draw.clip >= 0) clip = list.clips[static_cast<std::size_t>(draw.clip)];
        // Texture 0 means untextured; a higher number n selects atlas page n - 1.
        const Platform::UiAtlasPage* page =
            draw.texture > 0 ? &atlas.Page(draw.texture - 1) : nullptr;
        for (std::uint32_t i = draw.firstIndex; i + 2 < draw.firstIndex + draw.indexCount; i += 3) {
            Platform::UiVertex a = mesh.vertices[mesh.indices[i]];
            Platform::UiVertex b = mesh.vertices[mesh.indices[i + 1]];
            Platform::UiVertex c = mesh.vertices[mesh.indices[i + 2]];
            double area = Edge(a, b, c.x, c.y);
            // A flat triangle covers nothing, and area is a divisor below.
            if (area == 0) continue;
            // Either winding is accepted: swapping two corners makes the area positive, which the
            // sign tests and OwnsEdge rely on. The corners are copies, so the mesh stays as built.
            if (area < 0) {
                std::swap(b, c);
                area = -area;
            }
            // Limiting to the picture as well as the clip keeps the index into rgb in range when a
            // clip rectangle reaches outside.
            const float minX = std::max({std::min({a.x, b.x, c.x}), clip.x, 0.0f});
            const float maxX = std::min(
                {std::max({a.x, b.x, c.x}), clip.x + clip.width, static_cast<float>(width)});
            const float minY = std::max({std::min({a.y, b.y, c.y}), clip.y, 0.0f});
            const float maxY = std::min(
                {std::max({a.y, b.y, c.y}), clip.y + clip.height, static_cast<float>(height)});
            for (int py = static_cast<int>(std::floor(minY));
                 py < static_cast<int>(std::ceil(maxY)); ++py)
                for (int px = static_cast<int>(std::floor(minX));
                     px < static_cast<int>(std::ceil(maxX)); ++px) {
                    const float x = static_cast<float>(px) + 0.5f,
                                y = static_cast<float>(py) + 0.5f;
                    // Bounds rounded outwards can include pixels whose centres miss the clip. The
                    // far sides are exclusive: x = 10 with width 5 keeps pixels 10 to 14.
                    if (x < clip.x || x >= clip.x + clip.width || y < clip.y ||
                        y >= clip.y + clip.height)
                        continue;
                    const double w0 = Edge(b, c, x, y), w1 = Edge(c, a, x, y),
                                 w2 = Edge(a, b, x, y);
                    if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                    if ((w0 == 0 && !OwnsEdge(b, c)) || (w1 == 0 && !OwnsEdge(c, a)) ||
                        (w2 == 0 && !OwnsEdge(a, b)))
                        continue;
                    // Each weight belongs to the corner opposite its side, w0 to a. The three add
                    // up to area, so the quotients sum to 1 apart from rounding.
                    const float l0 = static_cast<float>(w0 / area),
                                l1 = static_cast<float>(w1 / area),
                                l2 = static_cast<float>(w2 / area);
                    Platform::Color col;
                    col.r = a.color.r * l0 + b.color.r * l1 + c.color.r * l2;
                    col.g = a.color.g * l0 + b.color.g * l1 + c.color.g * l2;
                    col.b = a.color.b * l0 + b.color.b * l1 + c.color.b * l2;
                    float alpha = a.color.a * l0 + b.color.a * l1 + c.color.a * l2;
                    // The atlas affects alpha alone; colour comes from the vertices.
                    if (page)
                        alpha *= Coverage(*page, a.u * l0 + b.u * l1 + c.u * l2,
                                          a.v * l0 + b.v * l1 + c.v * l2);
                    alpha = std::clamp(alpha, 0.0f, 1.0f);
                    if (alpha <= 0) continue;
                    float* dst = &rgb[(static_cast<std::size_t>(py) * width + px) * 3];
                    dst[0] = col.r * alpha + dst[0] * (1 - alpha);
                    dst[1] = col.g * alpha + dst[1] * (1 - alpha);
                    dst[2] = col.b * alpha + dst[2] * (1 - alpha);
                }
        }
    }
    Platform::Picture picture{
        width, height, std::vector<Platform::Rgba8>(static_cast<std::size_t>(width) * height)};
    const auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float* s = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            // Rows are flipped, so the top row of rgb is stored last: with height 4, y = 0 goes to
            // row 3. The result is opaque, whatever alpha the background had.
            picture.pixels[static_cast<std::size_t>(height - 1 - y) * width + x] = {
                byte(s[0]), byte(s[1]), byte(s[2]), 255};
        }
    return picture;
}

}  // namespace Testing
