/*
 * Adds meshes and tubes to the list with its current glow worked in.
 */
#include "platform/render/RenderList.hpp"

namespace Platform {

void RenderList::Mesh(const MeshKey& key, const Matrix4& model, const Material& material) {
    MeshDraw draw{cache->Id(key), model, material};
    // Raises the glow of the draw's own copy, leaving the caller's material unchanged.
    draw.material.glow += glow;
    meshes.push_back(draw);
}

void RenderList::Tube(MeshData mesh, const Material& material) {
    TubeDraw draw{std::move(mesh), material};
    draw.material.glow += glow;
    tubes.push_back(std::move(draw));
}

}  // namespace Platform
