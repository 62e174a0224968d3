#pragma once
// The draw list as triangles, for a renderer that would rather not know about
// clock sweeps: one vertex buffer, one index buffer and the draws that cut it
// by texture and clip rectangle, in order. Radial fills become fans of
// triangles here, so a plain textured, tinted batch with a scissor draws it
// all. Grey-scale is already in the colours.
#include <cstdint>
#include <vector>

#include "platform/ui/UiDrawList.hpp"

namespace Platform {

struct UiVertex {
    float x = 0, y = 0;  // screen pixels, from the bottom-left corner
    float u = 0, v = 0;  // atlas coordinates (v down the rows)
    Color color;
};

struct UiDraw {
    int texture = 0;  // as UiQuad::texture: 0 a solid colour
    int clip = -1;    // into UiDrawList::clips
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiDraw> draws;
};

// Consecutive quads with the same texture and clip share one draw.
void BuildUiMesh(const UiDrawList& list, UiMesh& out);

}  // namespace Platform
