#pragma once
// Draws the Rope on its object as a tube through the rope's points, which
// sag when it is slack. A rope pulled to its length turns `tautColor`, so the
// player sees what holds a ladder back.
//
// Authored fields: "radius", "color", "tautColor".
#include "platform/math/Math.hpp"
#include "platform/render/Renderable.hpp"

namespace Platform {

class FieldReader;

class RopeRenderer final : public Renderable {
public:
    // Stretched beyond this share of its rest length, a rope reads as taut.
    static constexpr float kTautShare = 0.97f;

    float radius = 0.05f;
    Color color{0.76f, 0.6f, 0.38f, 1};
    Color tautColor{0.93f, 0.42f, 0.26f, 1};

    // How taut the rope is, 0 (slack) to 1 (at its length or beyond).
    float Tension() const;
    void Collect(RenderList& list) const override;
    void Read(FieldReader& fields);
};

}  // namespace Platform
