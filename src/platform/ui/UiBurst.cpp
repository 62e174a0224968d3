/*
 * Draws a short burst of sparkles computed from elapsed time, with no stored or stepped particles.
 * PlayAt sets the target and restarts the burst by toggling the object, OnEnable stamps the start
 * and changes the seed, and Populate asks SparkleAt where each index is at the current age. Hash
 * repeats its values for the same seed, index and channel, so a sparkle keeps to one path for the
 * whole burst.
 */
#include "platform/ui/UiBurst.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/scene/GameObject.hpp"
#include "platform/time/Time.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiResources.hpp"
#include "platform/ui/UiSprites.hpp"

namespace Platform {

namespace {

// A repeatable value in [0, 1) for sparkle `i`, channel `c`.
float Hash(unsigned seed, int i, int c) {
    unsigned h = seed * 747796405u + static_cast<unsigned>(i) * 2891336453u +
                 static_cast<unsigned>(c) * 1181783497u;
    h ^= h >> 16;
    h *= 2246822519u;
    h ^= h >> 13;
    h *= 3266489917u;
    h ^= h >> 16;
    // A float holds 24 bits exactly, so the largest result is 16777215/16777216 and never rounds
    // up to 1.
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x1000000);
}

}  // namespace

void UiBurst::Read(FieldReader& fields) {
    ReadGraphic(fields);
    fields.Field("sprite", sprite);
    if (fields.Field("count", count) && (count < 1 || count > 500))
        fields.Fail("count", "must lie between 1 and 500");
    if (fields.Field("size", size) && size <= 0) fields.Fail("size", "must be above zero");
    if (fields.Field("lifetime", lifetime) && lifetime <= 0)
        fields.Fail("lifetime", "must be above zero");
    if (fields.Field("colors", colors) && colors.empty())
        fields.Fail("colors", "needs at least one colour");
}

void UiBurst::PlayAt(RectTransform* rect) {
    target = rect;
    // Kept apart from the target so that Populate can tell a target that has gone from a burst
    // played without one.
    followsTarget = rect != nullptr;
    // Switching off first makes an already active object go through OnEnable again.
    gameObject().SetActive(false);
    gameObject().SetActive(true);
}

void UiBurst::OnEnable() {
    startedAt = Time::RealTime();
    ++seed;
}

bool UiBurst::Playing() const {
    return IsActiveAndEnabled() && Time::RealTime() - startedAt < lifetime;
}

bool UiBurst::SparkleAt(int i, float age, Sparkle& out) const {
    // They leave over the first fifth of the lifetime, not all at once.
    const float delay = Hash(seed, i, 0) * lifetime * 0.2f;
    // Taken from what the delay leaves, so no sparkle outlasts the burst: with lifetime 1, delay
    // 0.1 and a hash of 0.5, life is 0.9 * 0.85 = 0.765 and it ends at 0.865.
    const float life = (lifetime - delay) * (0.7f + 0.3f * Hash(seed, i, 1));
    const float t = age - delay;
    if (t < 0 || t > life) return false;
    const float k = t / life;
    const float angle = Hash(seed, i, 2) * 2 * std::numbers::pi_v<float>;
    // Fast out, slowing down: most of the way is covered in the first half.
    const float reach = (0.2f + 0.8f * Hash(seed, i, 3)) * (1 - (1 - k) * (1 - k));
    out.offset = Vector2(std::cos(angle), std::sin(angle)) * reach + Vector2(0, 0.15f * k);
    // The sine grows the sparkle from nothing to full size at half its life and back again.
    out.scale = (0.5f + 0.5f * Hash(seed, i, 4)) * std::sin(k * std::numbers::pi_v<float>);
    out.alpha = 1 - k * k;
    return true;
}

void UiBurst::Populate(UiDrawContext& context) {
    if (!Playing() || colors.empty()) return;
    const float age = static_cast<float>(Time::RealTime() - startedAt);
    const RectTransform* at = target.Get();
    // A burst at something that is gone, or no longer shown, ends with it
    // rather than sparkling where it last was.
    if (followsTarget && (!at || !at->gameObject().ActiveInHierarchy())) return;
    const ScreenRect area = at ? at->WorldRect() : context.rect;
    const Vector2 middle{area.x + area.width * 0.5f, area.y + area.height * 0.5f};
    // Offsets reach about 1 from the middle, so 0.55 of the width carries the furthest sparkles
    // just past the sides. The minimum of 1 keeps some spread for an empty area.
    const Vector2 spread{std::max(area.width, 1.0f) * 0.55f, std::max(area.height, 1.0f) * 0.7f};
    const UiSprite* s = context.resources.Sprites().Find(sprite);
    for (int i = 0; i < count; ++i) {
        Sparkle p;
        if (!SparkleAt(i, age, p)) continue;
        const float px = size * context.canvasScale * p.scale;
        // Drops sparkles too small to see, as at the very start and end of their life.
        if (px < 0.5f) continue;
        UiQuad quad;
        const Vector2 c = middle + p.offset * spread;
        quad.rect = {c.x - px * 0.5f, c.y - px * 0.5f, px, px};
        // Colours are dealt in turn: with three colours, sparkle 4 gets the second.
        Color tint = colors[static_cast<std::size_t>(i) % colors.size()];
        tint.a *= std::clamp(p.alpha, 0.0f, 1.0f);
        quad.color = Color{tint.r * color.r, tint.g * color.g, tint.b * color.b,
                           tint.a * color.a * context.alpha};
        if (s) {
            quad.texture = s->region.texture;
            quad.uv = s->region.uv;
        }
        context.Add(quad);
    }
}

}  // namespace Platform
