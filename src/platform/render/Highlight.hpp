#pragma once
// Marks its parent as the prop the player can grab: while this object is
// active the parent's meshes glow and a ring pulses on the ground here.
//
// Authored fields: "color", "radius" (of the ground ring, world units).
#include "platform/math/Math.hpp"
#include "platform/render/Renderable.hpp"

namespace Platform {

class FieldReader;

class Highlight final : public Renderable {
public:
    static constexpr float kGlow = 0.35f;

    Color color{1.0f, 0.95f, 0.55f, 0.8f};
    float radius = 0.9f;

    void Collect(RenderList& list) const override;
    void Read(FieldReader& fields);
};

}  // namespace Platform
