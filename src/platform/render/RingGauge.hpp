#pragma once
// A ring that fills clockwise from twelve o'clock, facing along its object's
// forward (the game turns it to the camera): the grab ring.
//
// Authored fields: "radius" (world units), "innerRadius" (share of the
// radius), "color" (the filled part), "backColor" (the empty track).
#include "platform/math/Math.hpp"
#include "platform/render/Renderable.hpp"

namespace Platform {

class FieldReader;

class RingGauge final : public Renderable {
public:
    // Steps of the drawn fill, so the mesh cache holds a bounded set of arcs.
    static constexpr int kFillSteps = 48;

    float radius = 0.35f;
    float innerRadius = 0.62f;
    Color color{1.0f, 0.85f, 0.2f, 1};
    Color backColor{0.1f, 0.1f, 0.12f, 0.55f};

    float Fill() const { return fill; }
    // Clamped to [0, 1].
    void SetFill(float value);

    void Collect(RenderList& list) const override;
    void Read(FieldReader& fields);

private:
    float fill = 0;
};

}  // namespace Platform
