/*
 * Parses and checks the render scale setting and converts window sides to scene sides.
 */
#include "platform/render/RenderScale.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Platform {

std::optional<RenderScale> ParseRenderScale(std::string_view text) {
    if (text == "auto") return RenderScale::Automatic();
    float share = 0;
    const char* end = text.data() + text.size();
    // Parsing must consume the whole text, so "0.75x" is refused along with "0.4" and an empty
    // string.
    const auto [stop, error] = std::from_chars(text.data(), end, share);
    // NaN compares false with everything: it must not slip through the range.
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(share) ||
        share < RenderScale::kMin || share > RenderScale::kMax)
        return std::nullopt;
    return RenderScale::Fixed(share);
}

std::string RenderScaleProblem(std::string_view text) {
    // Asks the parser itself, so the message and the accepted range cannot disagree.
    if (ParseRenderScale(text)) return {};
    return "must be auto or a number from 0.5 to 1, got '" + std::string(text) + "'";
}

int ScaledSize(int pixels, float share) {
    // Halves round up: 1001 at 0.5 gives 501. A side of 0 still gives 1.
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(pixels) * share)));
}

}  // namespace Platform
