/*
 * Builds the interface pictures by evaluating distance formulas texel by texel and keeping the
 * resulting coverage in the atlas. The small shape functions return signed distances, Union and
 * Cut combine them, and Rasterise turns the combined value into bytes. The constructor sends the
 * built-in shapes down that path into Add, which checks a picture, hands it to the atlas and
 * records its border and middle. LoadPicture reaches the same Add from a decoded PNG. Lookups go
 * by name through one list, so a name can be used once.
 */
#include "platform/ui/UiSprites.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <stdexcept>

#include <stb_image.h>

namespace Platform {

namespace {

using Sdf = std::function<float(Vector2)>;  // distance in texels, negative inside

constexpr float kPi = std::numbers::pi_v<float>;

// Coverage of a shape centred in a size x size image (y up from the centre).
std::vector<std::uint8_t> Rasterise(int width, int height, const Sdf& sdf) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height);
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            // Samples at texel centres, with row 0 at the top: the first texel of a 64 x 64 image
            // is at (-31.5, 31.5). This is where y flips, so shapes are written with y up while
            // rows are stored top first.
            const Vector2 p{col + 0.5f - width * 0.5f, height * 0.5f - (row + 0.5f)};
            // Spreads the edge over one texel: half a texel inside gives 1, half a texel outside
            // gives 0, and a centre exactly on the edge gives 0.5, stored as 128.
            const float coverage = std::clamp(0.5f - sdf(p), 0.0f, 1.0f);
            out[static_cast<std::size_t>(row) * width + col] =
                static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
        }
    return out;
}

// The middle slice's texels and the ring of texels around it that a linear
// lookup at its edge blends in.
UiSpriteMiddle MiddleOf(int width, int height, const std::vector<std::uint8_t>& coverage,
                        Vector4 border) {
    if (border == Vector4(0, 0, 0, 0)) return UiSpriteMiddle::Some;
    // With 64 texels and a border of 20 on both sides the middle is columns 20 to 43, and the ring
    // makes it 19 to 44. The clamps keep the ring inside the image when a side has no border.
    const int x0 = std::max(static_cast<int>(border.x) - 1, 0);
    const int x1 = std::min(width - static_cast<int>(border.z), width - 1);
    const int y0 = std::max(static_cast<int>(border.w) - 1, 0);  // rows from the top
    const int y1 = std::min(height - static_cast<int>(border.y), height - 1);
    // Borders that overlap can leave no texels to test: 33 on both sides of 64 gives x0 = 32 and
    // x1 = 31. Without this return both flags would stay true and the answer would be Full.
    if (x0 > x1 || y0 > y1) return UiSpriteMiddle::Some;
    bool full = true, empty = true;
    for (int row = y0; row <= y1; ++row)
        for (int col = x0; col <= x1; ++col) {
            const std::uint8_t c = coverage[static_cast<std::size_t>(row) * width + col];
            full = full && c == 255;
            empty = empty && c == 0;
        }
    return full ? UiSpriteMiddle::Full : empty ? UiSpriteMiddle::Empty : UiSpriteMiddle::Some;
}

float Circle(Vector2 p, float r) {
    return glm::length(p) - r;
}
// The first term is the distance outside, the second the negative depth inside, and one of them is
// always zero. For half (10, 5), the point (13, 9) gives q = (3, 4) and distance 5, while the
// centre gives -5.
float Box(Vector2 p, Vector2 half) {
    const Vector2 q = glm::abs(p) - half;
    return glm::length(glm::max(q, Vector2(0, 0))) + std::min(std::max(q.x, q.y), 0.0f);
}
// Shrinks the box by r and grows the result by r, so the outer size stays `half`. r must not
// exceed the smaller half side; when it equals both, the shape is a circle.
float RoundBox(Vector2 p, Vector2 half, float r) {
    return Box(p, half - Vector2(r, r)) - r;
}
// A line with round ends: h is the position of the nearest point along a to b, clamped to the
// ends. The two points must differ, or the division is by zero.
float Segment(Vector2 p, Vector2 a, Vector2 b, float r) {
    const Vector2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}
// Takes the smallest squared distance to an edge and leaves the root to the end. The sign starts
// positive (outside) and flips at each edge crossed by a horizontal ray from p, so the points may
// run in either direction. The list must not be empty.
float Polygon(Vector2 p, const std::vector<Vector2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vector2 e = v[j] - v[i], w = p - v[i];
        const Vector2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // One end of the edge counts as level with p and the other does not, so a ray through a
        // shared corner is not counted for both edges.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
// A ring of radius r and half thickness t, open outside the angles [from, to]
// (degrees, counter-clockwise from +x), with round ends.
float Arc(Vector2 p, float r, float t, float from, float to) {
    // atan2 gives -180 to 180, and the loop lifts that to `from` or above. For an arc from 40 to
    // 330, a point at -10 becomes 350 and falls in the gap. `from` should not be below -180, since
    // angles are never lowered.
    float a = std::atan2(p.y, p.x) * 180.0f / kPi;
    while (a < from) a += 360;
    if (a <= to) return std::abs(glm::length(p) - r) - t;
    auto end = [&](float deg) {
        const float rad = deg * kPi / 180.0f;
        return Vector2{std::cos(rad), std::sin(rad)} * r;
    };
    // In the gap the nearest part of the arc is one of its two ends, so the distance to the closer
    // end's centre, less t, forms the round cap.
    return std::min(glm::length(p - end(from)), glm::length(p - end(to))) - t;
}
// Ten corners at 36 degree steps, alternating outer and inner radius, beginning with an outer one
// straight up.
std::vector<Vector2> StarPoints(float outer, float inner) {
    std::vector<Vector2> v;
    for (int i = 0; i < 10; ++i) {
        const float r = i % 2 == 0 ? outer : inner;
        const float a = kPi / 2 + i * kPi / 5;
        v.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    return v;
}
float Union(float a, float b) {
    return std::min(a, b);
}
// Keeps what is inside a and outside b. Deep inside a combined shape the value may not be the true
// distance, but Rasterise clamps everything beyond half a texel, so the values near the edge
// decide the picture.
float Cut(float a, float b) {
    return std::max(a, -b);
}

}  // namespace

// The names must differ from one another, because Add throws on a repeat and construction would
// fail. Shapes are evaluated at once inside `add`, so none of the lambdas outlives this
// constructor.
UiSprites::UiSprites(UiAtlas& atlas) : atlas(atlas) {
    auto add = [this](const char* name, int w, int h, const Sdf& sdf, Vector4 border = {}) {
        Add(name, w, h, Rasterise(w, h, sdf), border);
    };
    // Stretchable shapes: the corners stay round whatever the size drawn.
    add("rounded", 64, 64, [](Vector2 p) { return RoundBox(p, {31, 31}, 18); }, {20, 20, 20, 20});
    // The radius equals the half size, so this is a circle whose borders leave a middle of 64 - 31
    // - 31 = 2 texels to stretch.
    add("pill", 64, 64, [](Vector2 p) { return RoundBox(p, {31, 31}, 31); }, {31, 31, 31, 31});
    add("panel", 96, 96, [](Vector2 p) { return RoundBox(p, {47, 47}, 30); }, {32, 32, 32, 32});
    // Taking abs of a distance turns a filled shape into a line along its edge. Subtracting 2.5
    // makes it 5 texels thick, reaching 31.5 from the centre and so staying within the image's 32.
    add("rounded_outline", 64, 64,
        [](Vector2 p) {
            return std::abs(RoundBox(p, {29, 29}, 17)) - 2.5f;
        },
        {20, 20, 20, 20});

    const auto star = StarPoints(60, 26);
    add("circle", 128, 128, [](Vector2 p) { return Circle(p, 62); });
    add("ring", 128, 128, [](Vector2 p) { return std::abs(Circle(p, 54)) - 8; });
    // The star's top is at 60 but its lower points are near -48.5, so it is moved down 4 to sit
    // closer to the middle. Subtracting 2 grows it and rounds the outer points.
    add("star", 128, 128, [star](Vector2 p) { return Polygon(p - Vector2(0, -4), star) - 2; });
    add("star_outline", 128, 128,
        [star](Vector2 p) { return std::abs(Polygon(p - Vector2(0, -4), star)) - 4; });
    add("lock", 128, 128, [](Vector2 p) {
        const float body = RoundBox(p - Vector2(0, -22), {40, 32}, 8);
        const float shackle = Arc(p - Vector2(0, 14), 26, 7, 0, 180);
        const float legs =
            Union(Box(p - Vector2(-26, 12), {7, 8}), Box(p - Vector2(26, 12), {7, 8}));
        const float keyhole =
            Union(Circle(p - Vector2(0, -16), 8), Box(p - Vector2(0, -28), {4, 10}));
        // The keyhole is cut after the parts are joined, so no part can fill it again. The legs
        // overlap both the shackle's ends and the body, which leaves no seam.
        return Cut(Union(body, Union(shackle, legs)), keyhole);
    });
    add("check", 128, 128, [](Vector2 p) {
        return Union(Segment(p, {-40, 2}, {-12, -28}, 9), Segment(p, {-12, -28}, {42, 32}, 9));
    });
    add("icon_close", 128, 128, [](Vector2 p) {
        return Union(Segment(p, {-34, -34}, {34, 34}, 9), Segment(p, {-34, 34}, {34, -34}, 9));
    });
    add("icon_play", 128, 128, [](Vector2 p) {
        return Polygon(p, {{-30, -40}, {44, 0}, {-30, 40}}) - 6;
    });
    add("icon_pause", 128, 128, [](Vector2 p) {
        return Union(RoundBox(p - Vector2(-20, 0), {11, 42}, 5),
                     RoundBox(p - Vector2(20, 0), {11, 42}, 5));
    });
    add("icon_reload", 128, 128, [](Vector2 p) {
        // The gap runs from 330 to 400 degrees, and the arrow head sits over the end at 40.
        const float arc = Arc(p, 38, 8, 40, 330);
        const float head = Polygon(p, {{22, 26}, {56, 30}, {44, 0}}) - 2;
        return Union(arc, head);
    });
    add("icon_back", 128, 128, [](Vector2 p) {
        return Union(Segment(p, {-36, 0}, {38, 0}, 8),
                     Union(Segment(p, {-36, 0}, {-6, 30}, 8), Segment(p, {-36, 0}, {-6, -30}, 8)));
    });
    add("icon_list", 128, 128, [](Vector2 p) {
        float bars = RoundBox(p - Vector2(10, 30), {32, 8}, 8);
        bars = Union(bars, RoundBox(p - Vector2(10, 0), {32, 8}, 8));
        bars = Union(bars, RoundBox(p - Vector2(10, -30), {32, 8}, 8));
        for (float y : {30.0f, 0.0f, -30.0f}) bars = Union(bars, Circle(p - Vector2(-38, y), 9));
        return bars;
    });
    add("icon_hint", 128, 128, [](Vector2 p) {
        const float bulb =
            Union(Circle(p - Vector2(0, 14), 34), Box(p - Vector2(0, -22), {16, 14}));
        const float base = RoundBox(p - Vector2(0, -46), {14, 6}, 4);
        // The bulb's lower box ends at -36 and the cut removes it up to -34, widening the gap
        // above the base, whose top is at -40.
        return Union(Cut(bulb, Box(p - Vector2(0, -36), {20, 2})), base);
    });
    add("icon_music", 128, 128, [](Vector2 p) {
        const float heads =
            Union(Circle(p - Vector2(-28, -34), 14), Circle(p - Vector2(30, -24), 14));
        const float stems =
            Union(Box(p - Vector2(-17, 2), {4, 36}), Box(p - Vector2(41, 12), {4, 36}));
        const float beam = Polygon(p, {{-21, 30}, {45, 48}, {45, 34}, {-21, 16}});
        return Union(heads, Union(stems, beam));
    });
    add("icon_sound", 128, 128, [](Vector2 p) {
        const float speaker =
            Polygon(p, {{-46, -16}, {-24, -16}, {0, -40}, {0, 40}, {-24, 16}, {-46, 16}}) - 3;
        const float waves =
            Union(Arc(p - Vector2(4, 0), 22, 5, -45, 45), Arc(p - Vector2(4, 0), 42, 5, -45, 45));
        return Union(speaker, waves);
    });
    add("icon_vibrate", 128, 128, [](Vector2 p) {
        const float phone = Cut(RoundBox(p, {22, 40}, 7), RoundBox(p, {14, 30}, 3));
        const float left =
            Union(Segment(p, {-38, -18}, {-38, 18}, 4), Segment(p, {-52, -10}, {-52, 10}, 4));
        const float right =
            Union(Segment(p, {38, -18}, {38, 18}, 4), Segment(p, {52, -10}, {52, 10}, 4));
        return Union(phone, Union(left, right));
    });
    add("icon_settings", 128, 128, [](Vector2 p) {
        float gear = Circle(p, 38);
        for (int i = 0; i < 8; ++i) {
            const float a = i * kPi / 4;
            const Vector2 axis{std::cos(a), std::sin(a)};
            // Turns p into the tooth's own axes, so one box at (44, 0) serves all eight. For i = 2
            // the axis points up, and p = (0, 44) becomes (44, 0), the tooth's centre.
            const Vector2 q{glm::dot(p, axis), glm::dot(p, Vector2(-axis.y, axis.x))};
            gear = Union(gear, RoundBox(q - Vector2(44, 0), {12, 10}, 3));
        }
        return Cut(gear, Circle(p, 16));
    });
    add("icon_ad", 128, 128, [](Vector2 p) {
        const float frame = RoundBox(p, {56, 40}, 12);
        return Cut(frame, Polygon(p, {{-14, -20}, {22, 0}, {-14, 20}}) - 2);
    });
    add("hand", 128, 128, [](Vector2 p) {
        const float finger = Segment(p, {-6, 8}, {-6, 56}, 11);
        const float palm = RoundBox(p - Vector2(4, -26), {32, 30}, 14);
        const float thumb = Segment(p, {-26, -18}, {-44, 4}, 10);
        return Union(finger, Union(palm, thumb));
    });
    add("chapter_block", 128, 128,
        [](Vector2 p) {
            return RoundBox(p, {63, 63}, 36);
        },
        {40, 40, 40, 40});
    add("switch_track", 64, 64,
        [](Vector2 p) {
            return RoundBox(p, {31, 31}, 31);
        },
        {31, 31, 31, 31});
    add("switch_thumb", 64, 64, [](Vector2 p) { return Circle(p, 29); });
    add("rate_star", 128, 128, [star](Vector2 p) { return Polygon(p - Vector2(0, -4), star) - 6; });
}

const UiSprite& UiSprites::Add(std::string name, int width, int height,
                               const std::vector<std::uint8_t>& coverage, Vector4 border) {
    // Both checks come before the atlas is touched, so a rejected picture takes no space there.
    if (coverage.size() != static_cast<std::size_t>(width) * height)
        throw std::invalid_argument("UiSprites: \"" + name + "\" has " +
                                    std::to_string(coverage.size()) + " texels for " +
                                    std::to_string(width) + " x " + std::to_string(height));
    if (Find(name)) throw std::invalid_argument("UiSprites: \"" + name + "\" exists already");
    UiSprite sprite;
    sprite.name = std::move(name);
    sprite.region = atlas.Add(width, height, coverage.data());
    sprite.border = border;
    sprite.middle = MiddleOf(width, height, coverage, border);
    sprites.push_back(std::move(sprite));
    return sprites.back();
}

const UiSprite* UiSprites::LoadPicture(std::string name, const std::filesystem::path& png) {
    if (const UiSprite* known = Find(name)) return known;
    int width = 0, height = 0, channels = 0;
    // Asking for 4 channels makes stb_image supply an alpha value whatever the file holds, which
    // the loop below relies on.
    stbi_uc* pixels = stbi_load(png.string().c_str(), &width, &height, &channels, 4);
    if (!pixels) return nullptr;
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        const stbi_uc* p = pixels + i * 4;
        // The weights add up to 1, so the result stays within a byte: white with alpha 128 gives 1
        // * 128 = 128.
        const float luminance = (0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2]) / 255.0f;
        coverage[i] = static_cast<std::uint8_t>(std::lround(luminance * p[3]));
    }
    stbi_image_free(pixels);
    // The pixels are already freed here, so this return leaks nothing. As nothing was added, a
    // later call with the same name reads the file again.
    if (width > UiAtlas::kPageSize - 2 || height > UiAtlas::kPageSize - 2) return nullptr;
    return &Add(std::move(name), width, height, coverage);
}

const UiSprite* UiSprites::Find(std::string_view name) const {
    for (const UiSprite& s : sprites)
        if (s.name == name) return &s;
    return nullptr;
}

std::vector<std::string> UiSprites::Names() const {
    std::vector<std::string> names;
    for (const UiSprite& s : sprites) names.push_back(s.name);
    return names;
}

}  // namespace Platform
