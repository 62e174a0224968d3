#pragma once
// Draws frames with OpenGL 3.3 core into the window's context: a shadow map
// from the sun, the camera's depth, the lit scene into a multisampled sRGB
// target (each pixel shaded once), sprites and lines, the overlay, then the
// resolved picture copied into the window. Screenshots
// read the resolved picture, so they match the window pixel for pixel.
#include <memory>

#include "platform/render/IRenderBackend.hpp"

namespace Platform {

class Window;

class GlRenderBackend final : public IRenderBackend {
public:
    static constexpr int kShadowMapSize = 1024;
    static constexpr int kMaxSamples = 4;

    // Needs the window's context current; throws RenderError.
    explicit GlRenderBackend(Window& window);
    ~GlRenderBackend() override;

    void Draw(const RenderView& view, const RenderList& list) override;
    void Screenshot(const std::filesystem::path& path) override;
    Picture ReadPicture() override;
    void Finish() override;

    int Samples() const;

private:
    struct State;
    std::unique_ptr<State> state;
};

}  // namespace Platform
