#pragma once
// Draws nothing: headless runs collect their frames (so every render
// component is exercised) and tests read what was collected.
#include "platform/render/IRenderBackend.hpp"

namespace Platform {

class NullRenderBackend final : public IRenderBackend {
public:
    void Draw(const RenderView& view, const RenderList& list) override;
    // There are no pixels to write: always throws RenderError.
    void Screenshot(const std::filesystem::path& path) override;
    Picture ReadPicture() override;

    int Frames() const { return frames; }

private:
    int frames = 0;
};

}  // namespace Platform
