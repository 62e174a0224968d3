/*
 * Draws a flat ring at the object's position, its size and opacity driven by one sine wave on real
 * time, and reads its two authored values.
 */
#include "platform/render/Highlight.hpp"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/RenderList.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/time/Time.hpp"

namespace Platform {

void Highlight::Collect(RenderList& list) const {
    const float wave = 0.5f + 0.5f * std::sin(static_cast<float>(Time::RealTime()) * 6.0f);
    // The ring mesh has an outer radius of 0.5, so scaling by r * 2 makes it r. An authored 0.9
    // swings between 0.9 and 0.972.
    const float r = radius * (1.0f + 0.08f * wave);
    // Level with the ground whichever way the prop has tipped.
    const Matrix4 model =
        glm::scale(glm::rotate(glm::translate(Matrix4(1.0f), transform().Position()),
                               glm::radians(-90.0f), Vector3(1, 0, 0)),
                   Vector3(r * 2, r * 2, 1));
    Material m;
    m.color = color;
    m.color.a = color.a * (0.6f + 0.4f * wave);
    m.unlit = true;
    m.castsShadow = false;
    // The list's glow is zero for this one call only; later meshes get the caller's value again.
    const float saved = list.glow;
    list.glow = 0;
    list.Mesh({MeshShape::Ring, 0.78f, 1}, model, m);
    list.glow = saved;
}

void Highlight::Read(FieldReader& fields) {
    fields.Field("color", color);
    if (fields.Field("radius", radius) && radius <= 0) fields.Fail("radius", "must be above zero");
}

}  // namespace Platform
