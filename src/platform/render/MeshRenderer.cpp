/*
 * Adds one mesh to the render list for each Collect call, and reads its shape, placement and
 * material from authored fields. Collect applies the pulse to a copy of the material, so the
 * authored values do not drift from frame to frame. Read must take the shape before its detail,
 * which is checked against it.
 */
#include "platform/render/MeshRenderer.hpp"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/Transform.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/time/Time.hpp"

namespace Platform {

Matrix4 MeshRenderer::MeshMatrix() const {
    // Applied from right to left: size, then rotation, then center. The mesh therefore turns about
    // its own middle, and the rotation does not move center.
    return glm::scale(glm::translate(Matrix4(1.0f), center) * glm::toMat4(rotation), size);
}

void MeshRenderer::Collect(RenderList& list) const {
    Material m = material;
    if (pulse > 0) {
        // A slow breath, so markers catch the eye without flashing.
        const float wave = 0.5f + 0.5f * std::sin(static_cast<float>(Time::RealTime()) * 3.0f);
        m.glow += pulse * wave;
        // At pulse 1 the alpha swings between half and all of its authored value. Opaque colours
        // are left at 1, so a pulse does not make them blend.
        if (m.color.a < 1) m.color.a *= 1 - pulse * 0.5f * (1 - wave);
    }
    list.Mesh(mesh, transform().LocalToWorldMatrix() * MeshMatrix(), m);
}

void MeshRenderer::Read(FieldReader& fields) {
    std::string shape;
    if (fields.Field("mesh", shape) && !ParseMeshShape(shape, mesh.shape))
        fields.Fail("mesh",
                    "expected one of \"box\", \"roundedBox\", \"capsule\", \"sphere\", "
                    "\"cylinder\", \"plane\", \"ladder\", \"arrow\", \"ring\", got \"" +
                        shape + "\"");
    fields.Field("size", size);
    if (size.x < 0 || size.y < 0 || size.z < 0) fields.Fail("size", "must not be negative");
    fields.Field("center", center);
    fields.Field("rotation", rotation);
    fields.Field("color", material.color);
    fields.Enum("pattern", material.pattern,
                {{"plain", SurfacePattern::Plain},
                 {"tiles", SurfacePattern::Tiles},
                 {"bricks", SurfacePattern::Bricks},
                 {"planks", SurfacePattern::Planks},
                 {"stripes", SurfacePattern::Stripes}});
    fields.Field("castShadows", material.castsShadow);
    fields.Field("unlit", material.unlit);
    if (fields.Field("pulse", pulse) && (pulse < 0 || pulse > 1))
        fields.Fail("pulse", "must lie between 0 and 1");
    // All five details share mesh.a, as a mesh has one shape at a time. The shape check stops a
    // field for another shape from being taken as this one's parameter.
    const auto detail = [&](const char* key, MeshShape shape, float lo, float hi) {
        float value = 0;
        if (!fields.Field(key, value)) return;
        if (mesh.shape != shape) fields.Fail(key, "belongs to another mesh");
        if (value < lo || value > hi)
            fields.Fail(key,
                        "must lie between " + std::to_string(lo) + " and " + std::to_string(hi));
        mesh.a = value;
    };
    detail("roundness", MeshShape::RoundedBox, 0.01f, 0.5f);
    detail("rungs", MeshShape::Ladder, 1, 64);
    detail("chevrons", MeshShape::Arrow, 1, 16);
    // These two ranges may start at 0 because GenerateMesh uses the value directly; the three
    // above start higher, since there 0 selects a default.
    detail("innerRadius", MeshShape::Ring, 0, 0.99f);
    detail("cylinderShare", MeshShape::Capsule, 0, 0.95f);
}

}  // namespace Platform
