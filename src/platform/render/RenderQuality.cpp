/*
 * Turns a requested quality and the GL renderer's name into the settings of a tier.
 * ChooseRenderTier first resolves Automatic through IsSoftwareRenderer, then builds the Low or
 * High tier.
 */
#include "platform/render/RenderQuality.hpp"

#include <algorithm>
#include <cctype>

namespace Platform {

namespace {

bool ContainsNoCase(std::string_view text, std::string_view word) {
    const auto lower = [](char c) {
        // tolower is undefined for negative values, which a plain char may hold, hence the cast.
        return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    return std::search(text.begin(), text.end(), word.begin(), word.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

}  // namespace

// Matches exact lower-case words, so "High" gives none.
std::optional<RenderQuality> ParseRenderQuality(std::string_view text) {
    if (text == "auto") return RenderQuality::Automatic;
    if (text == "low") return RenderQuality::Low;
    if (text == "high") return RenderQuality::High;
    return std::nullopt;
}

const char* RenderQualityName(RenderQuality quality) {
    switch (quality) {
        case RenderQuality::Low:
            return "low";
        case RenderQuality::High:
            return "high";
        default:
            return "auto";
    }
}

bool IsSoftwareRenderer(std::string_view glRenderer) {
    for (std::string_view name : {"llvmpipe", "softpipe", "swrast"})
        if (ContainsNoCase(glRenderer, name)) return true;
    return false;
}

// The member initialisers in RenderTier are the High tier, so changing a default there changes
// this.
RenderTier RenderTier::High() {
    return {};
}

RenderTier RenderTier::Low() {
    // Starts from the High values, so a setting not overridden below keeps its High value.
    RenderTier tier;
    tier.quality = RenderQuality::Low;
    tier.maxSamples = 1;
    tier.shadowMapSize = 1024;
    tier.shadowTaps = 1;
    tier.depthPrepass = false;
    tier.meshDetail = MeshDetail::Coarse;
    tier.scaleFollowsLoad = true;
    return tier;
}

// An unrecognised or empty renderer name counts as a GPU and gets High.
RenderTier ChooseRenderTier(RenderQuality asked, std::string_view glRenderer) {
    if (asked == RenderQuality::Automatic)
        asked = IsSoftwareRenderer(glRenderer) ? RenderQuality::Low : RenderQuality::High;
    return asked == RenderQuality::Low ? RenderTier::Low() : RenderTier::High();
}

}  // namespace Platform
