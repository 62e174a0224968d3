#pragma once
// How large the 3D scene is drawn against the window: a share of its width
// and height from 0.5 to 1, stretched smoothly to the window, while the
// interface is drawn over it at the window's own size so text stays crisp.
// A software renderer's frame is bound by the pixels it shades, so a scene
// at three quarters of each side costs little more than half. Automatic
// follows the frame times on a tier that asks for it (AdaptiveRenderScale);
// a player, a tool or a picture that must look the same everywhere fixes it.
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

struct RenderScale {
    static constexpr float kMin = 0.5f;
    static constexpr float kMax = 1.0f;

    bool automatic = true;
    float share = 1;  // when fixed

    static RenderScale Automatic() { return {}; }
    static RenderScale Fixed(float share) { return {false, share}; }
};

// "auto", or a number from 0.5 to 1 ("0.75", "1"); none for anything else.
std::optional<RenderScale> ParseRenderScale(std::string_view text);
// What is wrong with `text`, empty when ParseRenderScale takes it.
std::string RenderScaleProblem(std::string_view text);

// The pixels of a scene drawn at `share` of a window side of `pixels`: at
// least one, rounded to the nearest.
int ScaledSize(int pixels, float share);

}  // namespace Platform
