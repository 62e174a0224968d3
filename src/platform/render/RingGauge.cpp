#include "platform/render/RingGauge.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/RenderList.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/templates/FieldReader.hpp"

namespace Platform {

void RingGauge::SetFill(float value) {
    fill = std::clamp(value, 0.0f, 1.0f);
}

void RingGauge::Collect(RenderList& list) const {
    // The ring's mesh faces +Z, and the game turns the object's +Z to the
    // camera: seen from the front, it fills clockwise.
    const Matrix4 model = glm::scale(
        glm::translate(Matrix4(1.0f), transform().Position()) * glm::toMat4(transform().Rotation()),
        Vector3(radius * 2, radius * 2, 1));
    Material back;
    back.color = backColor;
    back.unlit = true;
    back.castsShadow = false;
    list.Mesh({MeshShape::Ring, innerRadius, 1}, model, back);
    const float steps = std::round(fill * kFillSteps) / kFillSteps;
    if (steps <= 0) return;
    Material front = back;
    front.color = color;
    // Drawn a hair nearer, so it wins the depth test against the track.
    list.Mesh({MeshShape::Ring, innerRadius, steps}, glm::translate(model, Vector3(0, 0, 0.01f)),
              front);
}

void RingGauge::Read(FieldReader& fields) {
    if (fields.Field("radius", radius) && radius <= 0) fields.Fail("radius", "must be above zero");
    if (fields.Field("innerRadius", innerRadius) && (innerRadius < 0 || innerRadius >= 1))
        fields.Fail("innerRadius", "must lie in [0, 1)");
    fields.Field("color", color);
    fields.Field("backColor", backColor);
}

}  // namespace Platform
