#pragma once
// How much the OpenGL backend spends on a frame. A software renderer (Mesa's
// llvmpipe, softpipe or swrast) transforms and shades on the CPU, where
// multisampling, finely cut curves, a depth prepass and several shadow
// lookups per pixel cost more than a frame at 60 Hz allows; a GPU takes them
// in its stride. Automatic picks by the GL renderer's name; a player or a
// tool may ask for either tier.
#include <optional>
#include <string_view>

#include "platform/render/MeshData.hpp"

namespace Platform {

enum class RenderQuality { Automatic, Low, High };

// "auto", "low" or "high"; none for anything else.
std::optional<RenderQuality> ParseRenderQuality(std::string_view text);
const char* RenderQualityName(RenderQuality quality);

// Whether GL_RENDERER names one of Mesa's CPU rasterisers.
bool IsSoftwareRenderer(std::string_view glRenderer);

struct RenderTier {
    RenderQuality quality = RenderQuality::High;
    int maxSamples = 4;  // multisampling; 1 draws each pixel once
    int shadowMapSize = 1024;
    int shadowTaps = 4;        // filtered shadow-map lookups per pixel, 1 or 4
    bool depthPrepass = true;  // the camera's depth first, so each pixel is shaded once
    MeshDetail meshDetail = MeshDetail::Fine;
    // An automatic render scale follows the frame times (a frame bound by
    // the pixels it shades), else it stays at 1.
    bool scaleFollowsLoad = false;

    static RenderTier High();
    static RenderTier Low();
};

// The tier `asked` for, or by the renderer's name when Automatic.
RenderTier ChooseRenderTier(RenderQuality asked, std::string_view glRenderer);

}  // namespace Platform
