/*
 * Works out every particle afresh each frame from the seed, its index and the burst's age, so no
 * particle state is stored between frames. OnEnable restarts the clock and changes the seed.
 * Collect then asks Playing whether anything can still show, calls ParticleAt for each index and
 * adds either a camera-facing sprite at the object or, with overlay set, a 2D item in screen
 * pixels. Hash ties it together: a fixed channel number per property gives a particle the same
 * delay, angle and size on every frame of one run.
 */
#include "platform/render/ParticleBurst.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/render/Screen.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/time/Time.hpp"

namespace Platform {

namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;
constexpr float kGravity = 9.0f;

// A repeatable pseudo-random value in [0, 1) for particle `i`, channel `c`.
float Hash(unsigned seed, int i, int c) {
    unsigned h = seed * 747796405u + static_cast<unsigned>(i) * 2891336453u +
                 static_cast<unsigned>(c) * 1181783497u;
    h ^= h >> 16;
    h *= 2246822519u;
    h ^= h >> 13;
    h *= 3266489917u;
    h ^= h >> 16;
    // Keeping 24 bits lets a float hold the value exactly, so the largest result is 16777215 /
    // 16777216; all 32 bits could round up to 1.
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x1000000);
}

SpriteShape ShapeOf(BurstStyle style) {
    switch (style) {
        case BurstStyle::Confetti:
            return SpriteShape::Square;
        case BurstStyle::Hearts:
            return SpriteShape::Heart;
        case BurstStyle::Tears:
            return SpriteShape::Drop;
        case BurstStyle::Stars:
            return SpriteShape::Star;
        case BurstStyle::Burst:
            return SpriteShape::Square;
        case BurstStyle::Sparkle:
            return SpriteShape::Star;
        case BurstStyle::Puff:
            return SpriteShape::Disc;
    }
    return SpriteShape::Disc;
}

}  // namespace

// The new seed scatters each replay differently; it then stays put, since changing it mid-run
// would make the particles jump.
void ParticleBurst::OnEnable() {
    startedAt = Time::RealTime();
    ++seed;
}

double ParticleBurst::Age() const {
    return Time::RealTime() - startedAt;
}

// A particle leaves by 0.2 of the lifetime and lives at most one lifetime, so the last is over by
// 1.2 lifetimes; 1.6 leaves a margin. With a lifetime of 1.5 s the particles end by 1.8 s and
// playing stops at 2.4 s.
bool ParticleBurst::Playing() const {
    return IsActiveAndEnabled() && (loop || Age() < lifetime * 1.6);
}

bool ParticleBurst::ParticleAt(int i, float age, Particle& out) const {
    // Particles leave over the first fifth of the lifetime, not all at once.
    const float delay = Hash(seed, i, 0) * lifetime * 0.2f;
    const float t = age - delay;
    const float life = lifetime * (0.7f + 0.3f * Hash(seed, i, 1));
    // Not yet left, or already over: out keeps whatever it held, so callers must check the result
    // before reading it.
    if (t < 0 || t > life) return false;
    const float k = t / life;
    const float angle = Hash(seed, i, 2) * kTau;
    const float lift = Hash(seed, i, 3);
    const float v = speed * (0.6f + 0.4f * Hash(seed, i, 4));
    out.size = size * (0.7f + 0.6f * Hash(seed, i, 5));
    // Squaring keeps the fade late: halfway through its life a particle still has alpha 0.75.
    out.alpha = 1 - k * k;
    out.spin = Hash(seed, i, 6) * 360 + t * 400;
    const Vector3 flat{std::cos(angle), 0, std::sin(angle)};
    switch (style) {
        case BurstStyle::Confetti:
        case BurstStyle::Burst: {
            const Vector3 v0 = flat * (v * 0.6f) + Vector3(0, v * (0.8f + lift), 0);
            // Scales gravity rather than slowing the flight: confetti falls at 9 * 0.45 = 4.05
            // units per second squared, Burst at 7.2.
            const float drag = style == BurstStyle::Confetti ? 0.45f : 0.8f;
            out.offset = v0 * t - Vector3(0, 0.5f * kGravity * drag * t * t, 0);
            break;
        }
        case BurstStyle::Hearts:
            out.offset = Vector3(std::sin(t * 4 + angle) * 0.15f, 0, 0) + flat * (0.25f * t) +
                         Vector3(0, v * 0.35f * t, 0);
            // Grows in from nothing over the first sixth of a second.
            out.size *= std::min(1.0f, t * 6);
            out.spin = std::sin(t * 3 + angle) * 20;
            break;
        case BurstStyle::Tears: {
            // From the eyes, out to the sides and down.
            const float side = i % 2 ? 1.0f : -1.0f;
            // Even indices go to negative x and odd ones to positive, ignoring speed and angle.
            // After half a second x is 0.4 to the side and y is -0.1 - 0.75 = -0.85.
            out.offset = Vector3(side * (0.15f + 0.5f * t), -0.1f - 3.0f * t * t, 0.2f);
            out.spin = 180;  // the drop's point up is its tail: falling, it points up
            break;
        }
        case BurstStyle::Stars: {
            // A halo circling the head.
            const float a = angle + t * 4;
            out.offset = Vector3(std::cos(a) * 0.45f, 0.1f + 0.05f * std::sin(t * 8 + angle),
                                 std::sin(a) * 0.45f);
            out.alpha = 1 - k * k * k;
            break;
        }
        case BurstStyle::Sparkle:
            out.offset = flat * (0.6f + 0.4f * lift) * (0.3f + t) + Vector3(0, v * t * 0.5f, 0);
            // Swells from nothing to full size at mid-life and shrinks back, so it needs no
            // fade-in of its own.
            out.size *= std::sin(k * std::numbers::pi_v<float>);
            break;
        case BurstStyle::Puff:
            out.offset = flat * (v * 0.3f * t) + Vector3(0, v * 0.2f * t, 0);
            out.size *= 1 + k * 1.5f;
            out.alpha = 0.6f * (1 - k);
            break;
    }
    return true;
}

void ParticleBurst::Collect(RenderList& list) const {
    // The empty check also guards the modulo by colors.size() below.
    if (!Playing() || count <= 0 || colors.empty()) return;
    float age = static_cast<float>(Age());
    // Wraps at 1.2 lifetimes, the longest delay plus the longest life, so no particle is cut off
    // at the restart. The seed is unchanged, so each round repeats the same paths.
    if (loop) age = std::fmod(age, lifetime * 1.2f);
    const SpriteShape shape = ShapeOf(style);
    const Vector3 origin = transform().Position();
    for (int i = 0; i < count; ++i) {
        Particle p;
        if (!ParticleAt(i, age, p)) continue;
        Color c = colors[static_cast<std::size_t>(i) % colors.size()];
        c.a *= std::clamp(p.alpha, 0.0f, 1.0f);
        if (overlay) {
            // Falls over the screen from above its top, in pixels.
            const float w = static_cast<float>(Screen::Width());
            const float h = static_cast<float>(Screen::Height());
            // Channel 7 is not used by ParticleAt, so the column is independent of the particle's
            // other properties. Its sideways offset sways it by 5% of the width per unit.
            const float x = Hash(seed, i, 7) * w + p.offset.x * w * 0.05f;
            // Reuses channel 0, the departure delay, so each piece starts its fall at 1.05 of the
            // height just as ParticleAt first reports it. A piece living 0.7 lifetimes gets down
            // to about 1.05 - 0.63 = 0.42 of the height.
            const float y =
                h * (1.05f - 0.9f * (age - Hash(seed, i, 0) * 0.2f * lifetime) / lifetime) +
                std::sin(age * 3 + static_cast<float>(i)) * h * 0.01f;
            // A half size in pixels: 0.2 on a screen 1000 high gives 10 across and 6 up.
            const float px = p.size * h * 0.05f;
            OverlayDraw o{{x, y}, {px, px * 0.6f}, c, shape, 0};
            list.overlay.push_back(o);
            continue;
        }
        list.Sprite({origin + p.offset, p.size, p.spin, c, shape});
    }
}

// Each range is tested only when Field returns true. The lifetime must be above zero because
// ParticleAt divides by a share of it and Collect wraps the age by it.
void ParticleBurst::Read(FieldReader& fields) {
    fields.Enum("style", style,
                {{"confetti", BurstStyle::Confetti},
                 {"hearts", BurstStyle::Hearts},
                 {"tears", BurstStyle::Tears},
                 {"stars", BurstStyle::Stars},
                 {"burst", BurstStyle::Burst},
                 {"sparkle", BurstStyle::Sparkle},
                 {"puff", BurstStyle::Puff}});
    if (fields.Field("count", count) && (count < 1 || count > 500))
        fields.Fail("count", "must lie between 1 and 500");
    if (fields.Field("colors", colors) && colors.empty())
        fields.Fail("colors", "needs at least one colour");
    if (fields.Field("size", size) && size <= 0) fields.Fail("size", "must be above zero");
    if (fields.Field("speed", speed) && speed < 0) fields.Fail("speed", "must not be negative");
    if (fields.Field("lifetime", lifetime) && lifetime <= 0)
        fields.Fail("lifetime", "must be above zero");
    fields.Field("loop", loop);
    fields.Field("overlay", overlay);
}

}  // namespace Platform
