#pragma once
// The interface's triangles (UiMesh.hpp) drawn by OpenGL over whatever the
// bound target holds: authored sRGB colours blended as they are, each draw
// with its atlas page and clip rectangle, plain draws by a program that
// looks nothing up, opaque ones without blending. The frame's triangles stay
// uploaded, so the same interface can be drawn again into another target
// (a screenshot of a frame that went straight into the window).
// Inside src/platform/render only, as GlProgram.hpp.
#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "platform/render/GlProgram.hpp"
#include "platform/render/RenderList.hpp"

namespace Platform {

// Plain colours over the whole screen, folded into one: what is below comes
// out as below * keep + add, in the encoded sRGB values the interface
// blends.
struct BackdropBlend {
    float keep = 1;
    Vector3 add{0, 0, 0};

    static BackdropBlend Of(const std::vector<Color>& backdrop);
    bool Empty() const { return keep >= 1; }
};

class GlInterfaceBatch {
public:
    // Needs a current context; throws RenderError.
    GlInterfaceBatch();
    ~GlInterfaceBatch();
    GlInterfaceBatch(const GlInterfaceBatch&) = delete;
    GlInterfaceBatch& operator=(const GlInterfaceBatch&) = delete;

    // The frame's interface: its triangles and the atlas pages that changed
    // are uploaded. Without an atlas there is nothing to draw.
    void Take(const InterfaceDraw& ui);
    // Draws the interface taken last over the bound target, `width` x
    // `height` pixels; without its backdrop when the caller folded it in.
    void Draw(int width, int height, bool withBackdrop);
    const std::vector<Color>& Backdrop() const { return backdrop; }

private:
    void SyncAtlas(const UiAtlas& atlas);

    GlProgram plain;
    GlProgram textured;
    GLuint vao = 0, vbo = 0, ibo = 0;
    // One coverage texture per atlas page, uploaded again when its version moves.
    std::vector<GLuint> atlasTextures;
    std::vector<std::uint64_t> atlasVersions;
    std::vector<UiDraw> draws;
    std::vector<ScreenRect> clips;
    std::vector<Color> backdrop;
};

}  // namespace Platform
