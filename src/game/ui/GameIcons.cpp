/*
 * Draws the chapter and skin icons from signed distance functions and adds them to the sprites
 * under fixed names. Each shape takes a point in texels from the picture's centre, y up, and
 * returns a distance that is negative inside; Union and Cut combine such distances. Rasterise
 * samples the finished shape into one coverage byte per texel.
 */
#include "game/ui/GameIcons.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/UiSprites.hpp"
#include "platform/ui/UiSystem.hpp"

namespace Lurkwood::UI {

namespace {

using Platform::Vector2;
using Sdf = std::function<float(Vector2)>;  // texels, negative inside

constexpr int kSize = 128;

std::vector<std::uint8_t> Rasterise(const Sdf& sdf) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(kSize) * kSize);
    for (int row = 0; row < kSize; ++row)
        for (int col = 0; col < kSize; ++col) {
            // Samples at texel centres: the top left one is (-63.5, 63.5), with the row flipped so
            // that y points up.
            const Vector2 p{col + 0.5f - kSize * 0.5f, kSize * 0.5f - (row + 0.5f)};
            // The edge is softened over one texel: a distance of -0.5 or less gives 255, 0 gives
            // 128, and 0.5 or more gives 0.
            const float coverage = std::clamp(0.5f - sdf(p), 0.0f, 1.0f);
            out[static_cast<std::size_t>(row) * kSize + col] =
                static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
        }
    return out;
}

float Circle(Vector2 p, float r) {
    return std::hypot(p.x, p.y) - r;
}
// `half` is the full half size, rounding included: the box shrinks by `round` and the distance is
// then reduced by it. With half 44 and round 6, the point (44, 0) gives 6 - 6 = 0, right on the
// edge.
float Box(Vector2 p, Vector2 centre, Vector2 half, float round = 0) {
    const float qx = std::abs(p.x - centre.x) - (half.x - round);
    const float qy = std::abs(p.y - centre.y) - (half.y - round);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - round;
}
// A stroke with round ends, `r` being half its width. The clamp holds the nearest point between
// the ends; `a` and `b` must differ, or the division is zero by zero.
float Segment(Vector2 p, Vector2 a, Vector2 b, float r) {
    const Vector2 pa = p - a, ba = b - a;
    const float h =
        std::clamp((pa.x * ba.x + pa.y * ba.y) / (ba.x * ba.x + ba.y * ba.y), 0.0f, 1.0f);
    return std::hypot(pa.x - ba.x * h, pa.y - ba.y * h) - r;
}
float Union(float a, float b) {
    return std::min(a, b);
}
float Cut(float a, float b) {
    return std::max(a, -b);
}

// A crate: a frame with a cross brace.
float Crate(Vector2 p) {
    const float frame = Cut(Box(p, {0, 0}, {44, 44}, 6), Box(p, {0, 0}, {32, 32}));
    return Union(frame, Segment(p, {-30, -30}, {30, 30}, 7));
}
float Ladder(Vector2 p) {
    float d = Union(Segment(p, {-24, -50}, {-24, 50}, 6), Segment(p, {24, -50}, {24, 50}, 6));
    for (int i = 0; i < 4; ++i) {
        const float y = -33 + 22 * static_cast<float>(i);
        d = Union(d, Segment(p, {-24, y}, {24, y}, 4.5f));
    }
    return d;
}
float Key(Vector2 p) {
    const float bow = Cut(Circle(p - Vector2(-22, 18), 22), Circle(p - Vector2(-22, 18), 10));
    const float shank = Segment(p, {-8, 4}, {40, -44}, 7);
    const float bit =
        Union(Segment(p, {26, -30}, {38, -18}, 6), Segment(p, {14, -18}, {26, -6}, 6));
    return Union(bow, Union(shank, bit));
}
float Chevrons(Vector2 p) {
    // Larger than any distance in the picture, so the first Union replaces it.
    float d = 1e9f;
    for (int i = 0; i < 3; ++i) {
        const float x = -30 + 26 * static_cast<float>(i);
        d = Union(d, Union(Segment(p, {x - 12, 30}, {x + 12, 0}, 7),
                           Segment(p, {x + 12, 0}, {x - 12, -30}, 7)));
    }
    return d;
}
// A standing figure, as the skins dress it.
float Figure(Vector2 p) {
    const float head = Circle(p - Vector2(0, 34), 18);
    const float body = Box(p, {0, -4}, {24, 22}, 10);
    const float legs = Union(Box(p, {-11, -40}, {8, 18}, 6), Box(p, {11, -40}, {8, 18}, 6));
    return Union(head, Union(body, legs));
}

}  // namespace

void AddGameIcons(Platform::UiSprites& sprites) {
    const auto add = [&sprites](const std::string& name, const Sdf& sdf) {
        // The name is looked up first, so a repeated call neither draws nor adds the picture
        // again.
        if (!sprites.Find(name)) sprites.Add(name, kSize, kSize, Rasterise(sdf));
    };
    add("icons/chapter_1", Crate);
    add("icons/chapter_2", Ladder);
    add("icons/chapter_3", Key);
    add("icons/chapter_4", Chevrons);
    for (const char* skin : {"normal", "mirel", "ranger", "frost"})
        add(std::string("icons/skin_") + skin, Figure);
}

void AddGameIcons() {
    if (auto* ui = Platform::UiSystem::Current()) AddGameIcons(ui->Resources().Sprites());
}

}  // namespace Lurkwood::UI
