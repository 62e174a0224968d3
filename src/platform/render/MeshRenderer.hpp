#pragma once
// Draws one generated mesh at its object, in a material colour. The mesh
// fills `size` around `center` (object space, so the object's scale applies
// on top), turned by `rotation`. Meshes are shared through the renderer's
// cache: every crate asks for the same box.
//
// Authored fields: "mesh" ("box", "roundedBox", "capsule", "sphere",
// "cylinder", "plane", "ladder", "arrow", "ring"), "size", "center",
// "rotation" (Euler degrees), "color" ([r, g, b] or [r, g, b, a], sRGB; alpha
// below 1 blends), "pattern" ("plain", "tiles", "bricks", "planks",
// "stripes"), "castShadows", "unlit", "pulse" (alpha and glow swing, 0..1),
// and the shape's own detail: "roundness" (roundedBox), "rungs" (ladder),
// "chevrons" (arrow), "innerRadius" (ring, a share of the outer one),
// "cylinderShare" (capsule).
#include "platform/math/Math.hpp"
#include "platform/render/RenderList.hpp"
#include "platform/render/Renderable.hpp"

namespace Platform {

class FieldReader;

class MeshRenderer final : public Renderable {
public:
    MeshKey mesh;
    Vector3 size{1, 1, 1};
    Vector3 center{0, 0, 0};
    Quaternion rotation = IdentityRotation();
    Material material;
    float pulse = 0;

    // Object space to the mesh's unit box.
    Matrix4 MeshMatrix() const;
    void Collect(RenderList& list) const override;
    void Read(FieldReader& fields);
};

}  // namespace Platform
