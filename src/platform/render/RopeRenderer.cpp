/*
 * Turns the Rope on the same object into one tube mesh for the render list; a single tension value
 * drives both its colour and its thinning, and nothing is drawn without a rope or with fewer than
 * two points.
 */
#include "platform/render/RopeRenderer.hpp"

#include <algorithm>

#include "platform/physics/Rope.hpp"
#include "platform/render/RenderList.hpp"
#include "platform/templates/FieldReader.hpp"

namespace Platform {

float RopeRenderer::Tension() const {
    const Rope* rope = GetComponent<Rope>();
    if (!rope || rope->RestLength() <= 0) return 0;
    const float share = rope->CurrentLength() / rope->RestLength();
    // Tension starts at 0.85 of the rest length: a share of 0.91 gives 0.06 / 0.12 = 0.5, and 0.97
    // or more gives 1.
    return std::clamp((share - 0.85f) / (kTautShare - 0.85f), 0.0f, 1.0f);
}

void RopeRenderer::Collect(RenderList& list) const {
    const Rope* rope = GetComponent<Rope>();
    if (!rope) return;
    const std::vector<Vector3> points = rope->Points();
    if (points.size() < 2) return;
    const float t = Tension();
    Material m;
    m.color = {color.r + (tautColor.r - color.r) * t, color.g + (tautColor.g - color.g) * t,
               color.b + (tautColor.b - color.b) * t, 1};
    // A taut rope thins a little, as a stretched one does.
    list.Tube(GenerateTube(points, radius * (1 - 0.25f * t)), m);
}

void RopeRenderer::Read(FieldReader& fields) {
    if (fields.Field("radius", radius) && radius <= 0) fields.Fail("radius", "must be above zero");
    fields.Field("color", color);
    fields.Field("tautColor", tautColor);
}

}  // namespace Platform
