#pragma once
// A burst of particles that plays each time its object becomes active (the
// game switches effect objects off and on to replay them). Particles follow
// closed-form paths from their start, so a burst costs nothing while it
// waits and looks the same however the frames fall.
//
// Authored fields: "style" ("confetti", "hearts", "tears", "stars",
// "burst", "sparkle", "puff"), "count", "colors" (a list of sRGB colours
// the particles cycle through), "size", "speed", "lifetime" (seconds),
// "loop" (starts again after each lifetime while active), "overlay" (falls
// over the whole screen instead of at the object: the win confetti).
#include <vector>

#include "platform/math/Math.hpp"
#include "platform/render/RenderList.hpp"
#include "platform/render/Renderable.hpp"

namespace Platform {

class FieldReader;

enum class BurstStyle : std::uint8_t { Confetti, Hearts, Tears, Stars, Burst, Sparkle, Puff };

class ParticleBurst final : public Renderable {
public:
    BurstStyle style = BurstStyle::Confetti;
    int count = 24;
    std::vector<Color> colors{{1, 0.85f, 0.2f, 1}};
    float size = 0.18f;
    float speed = 3;
    float lifetime = 1.5f;
    bool loop = false;
    bool overlay = false;

    void OnEnable() override;
    // Seconds since the burst started, on the real-time clock.
    double Age() const;
    bool Playing() const;

    void Collect(RenderList& list) const override;
    void Read(FieldReader& fields);

    // Where particle `index` of a burst is `age` seconds after it started,
    // relative to the burst's origin, its size and its alpha: none once
    // that particle is over. For tests of the effects' shapes.
    struct Particle {
        Vector3 offset;
        float size = 0;
        float alpha = 0;
        float spin = 0;
    };
    bool ParticleAt(int index, float age, Particle& out) const;

private:
    double startedAt = 0;
    unsigned seed = 1;
};

}  // namespace Platform
