#pragma once
// Draws frames with OpenGL 3.3 core into the window's context: a shadow map
// from the sun, the camera's depth, the lit scene into an sRGB target
// (multisampled on the high tier; each pixel shaded once), sprites and
// lines, the overlay and the interface, then the picture (resolved where
// multisampled) copied into the window. Screenshots read that picture, so
// they match the window pixel for pixel. The tier (RenderQuality.hpp)
// decides what a frame costs.
// Below a scene scale of 1 (RenderScale.hpp) the scene is drawn into a
// smaller target and stretched over the window, the overlay and the
// interface at the window's size on top, straight into the window when it
// is the picture's size; a screenshot then puts the same picture together
// from the same inputs (to within a rounding step where the stick blends).
#include <memory>

#include "platform/render/GlPassTimes.hpp"
#include "platform/render/IRenderBackend.hpp"
#include "platform/render/RenderQuality.hpp"

namespace Platform {

class Window;

class GlRenderBackend final : public IRenderBackend {
public:
    // Needs the window's context current; throws RenderError.
    GlRenderBackend(Window& window, const RenderTier& tier);
    ~GlRenderBackend() override;

    void Draw(const RenderView& view, const RenderList& list) override;
    void Screenshot(const std::filesystem::path& path) override;
    Picture ReadPicture() override;
    // What the window holds until the frame is shown: for checking that it
    // is the picture screenshots read.
    Picture ReadWindow();
    void Finish() override;
    void SetSceneScale(float share) override;
    float SceneScale() const override;
    bool SceneScaleFollowsLoad() const override;

    const RenderTier& Tier() const;
    // The tier's samples as far as the driver offers them.
    int Samples() const;

    // Off by default: each measured pass is waited for, which costs the
    // overlap the driver would otherwise find between passes.
    void SetPassTiming(bool on);
    const GlPassTimes& LastPassTimes() const;

private:
    struct State;
    std::unique_ptr<State> state;
};

}  // namespace Platform
