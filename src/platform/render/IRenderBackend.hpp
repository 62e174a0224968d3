#pragma once
// What draws a collected frame: OpenGL in a window, or nothing at all for
// headless runs. The renderer owns one.
#include <filesystem>

#include "platform/render/Picture.hpp"
#include "platform/render/RenderList.hpp"

namespace Platform {

class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;
    virtual void Draw(const RenderView& view, const RenderList& list) = 0;
    // Writes the last frame drawn as a PNG; throws RenderError when it has
    // no pixels or cannot write the file.
    virtual void Screenshot(const std::filesystem::path& path) = 0;
    // Waits until the frame is drawn (benchmarks time the whole of it).
    virtual void Finish() {}
    // The last frame drawn; throws RenderError when there is none.
    virtual Picture ReadPicture() = 0;

    // The share of the window's width and height the 3D scene is drawn at
    // (RenderScale.hpp), from the next frame on. A backend that draws
    // nothing stays at 1.
    virtual void SetSceneScale(float share) { (void)share; }
    virtual float SceneScale() const { return 1; }
    // Whether an automatic scale follows the frame times here rather than
    // staying at 1 (RenderTier::scaleFollowsLoad).
    virtual bool SceneScaleFollowsLoad() const { return false; }
};

}  // namespace Platform
