#pragma once
// The OpenGL backend's render targets for one window size, all sRGB:
// - the picture, the window's size: what is copied into the window and what
//   screenshots read;
// - the scene, smaller by the render scale (only while the scale is below
//   1): the 3D scene is drawn there and stretched into the picture;
// - the multisampled target on a tier with samples, the scene's size,
//   resolved into the scene (or straight into the picture at full scale).
// At full scale without samples the scene is drawn into the picture itself,
// which then carries the depth buffer.
// Inside src/platform/render only, as GlProgram.hpp.
#include <epoxy/gl.h>

namespace Platform {

class GlFrameTargets {
public:
    GlFrameTargets() = default;
    ~GlFrameTargets();
    GlFrameTargets(const GlFrameTargets&) = delete;
    GlFrameTargets& operator=(const GlFrameTargets&) = delete;

    // Makes the targets anew when the size, scene size or samples changed;
    // true when it did (their pixels are gone). Throws RenderError.
    bool Fit(int width, int height, int sceneWidth, int sceneHeight, int samples);

    int Width() const { return width; }
    int Height() const { return height; }
    int SceneWidth() const { return sceneWidth; }
    int SceneHeight() const { return sceneHeight; }
    // The scene is drawn smaller than the picture and stretched into it.
    bool Scaled() const { return sceneFbo != 0; }

    // Where the 3D scene draws: multisampled, the scene, or the picture.
    GLuint SceneTarget() const;
    // Where the scene's single-sampled pixels end up before the interface.
    GLuint SceneResolved() const { return Scaled() ? sceneFbo : pictureFbo; }
    GLuint SceneColor() const { return sceneColor; }
    GLuint Picture() const { return pictureFbo; }
    bool Multisampled() const { return msFbo != 0; }
    // Copies the multisampled scene into SceneResolved().
    void Resolve() const;

private:
    void Free();

    int width = 0, height = 0, sceneWidth = 0, sceneHeight = 0, samples = 0;
    GLuint pictureFbo = 0, pictureColor = 0, pictureDepth = 0;
    GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    GLuint msFbo = 0, msColor = 0, msDepth = 0;
};

}  // namespace Platform
