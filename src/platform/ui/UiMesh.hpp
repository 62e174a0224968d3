#pragma once
// The draw list as triangles, for a renderer that would rather not know about
// clock sweeps: one vertex buffer, one index buffer and the draws that cut it
// by texture, clip rectangle and opacity, in order. Radial fills become fans
// of triangles here, so a plain textured, tinted batch with a scissor draws it
// all. Grey-scale is already in the colours.
//
// What a later quad hides is drawn once: a quad that a later plain, fully
// opaque one covers whole (a panel's backing under its body) is left out.
// A draw whose every pixel is written with alpha 1 says so, and needs no
// blending. The plain quads over the whole screen that the interface starts
// with (a popup's dimmer) are each a draw of their own, named as the
// backdrop: a renderer may fold them into whatever it draws beneath instead.
// None of this changes the picture.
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
    // Plain colour at alpha 1 throughout: blending would change nothing.
    bool opaque = false;
};

struct UiMesh {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiDraw> draws;
    // The colours of the whole-screen plain quads at the bottom, in order;
    // draws[0 .. backdrop.size()) draw them, one each.
    std::vector<Color> backdrop;
};

struct UiMeshOptions {
    // The screen's size in pixels; zero: no backdrop is named.
    Vector2 screen{0, 0};
    bool leaveOutHidden = true;
};

// Consecutive quads with the same texture, clip and opacity share one draw.
void BuildUiMesh(const UiDrawList& list, UiMesh& out, const UiMeshOptions& options = {});

}  // namespace Platform
