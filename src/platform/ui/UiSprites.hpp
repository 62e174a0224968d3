#pragma once
// The interface's pictures, drawn at start-up from signed-distance shapes into
// the atlas as coverage (tinted by the image colour when drawn): no art files.
// Each has a name templates use ("star", "lock", "rounded", ...) and, for the
// ones that stretch (buttons, panels, switch tracks), a nine-slice border.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/UiAtlas.hpp"

namespace Platform {

// What the middle of a sliced picture covers, the texels a linear lookup
// reaches from it included: all of it (a panel's body, drawn as a plain
// colour), none (an outline's hole, not drawn), or some.
enum class UiSpriteMiddle : std::uint8_t { Some, Full, Empty };

struct UiSprite {
    std::string name;
    UiAtlasRegion region;
    // Nine-slice border in texels: left, bottom, right, top (0: none).
    Vector4 border{0, 0, 0, 0};
    UiSpriteMiddle middle = UiSpriteMiddle::Some;
    Vector2 Size() const {
        return {static_cast<float>(region.width), static_cast<float>(region.height)};
    }
};

class UiSprites {
public:
    // Draws every built-in picture into `atlas`.
    explicit UiSprites(UiAtlas& atlas);

    const UiSprite* Find(std::string_view name) const;
    std::vector<std::string> Names() const;
    // A picture of the caller's own: a coverage image, rows top first.
    const UiSprite& Add(std::string name, int width, int height,
                        const std::vector<std::uint8_t>& coverage, Vector4 border = {0, 0, 0, 0});

    // A PNG as a grey-scale picture (its luminance times its alpha, tinted by
    // the image colour), added once under `name`; null when the file is
    // missing, unreadable or larger than an atlas page (already added: the
    // earlier one).
    const UiSprite* LoadPicture(std::string name, const std::filesystem::path& png);

private:
    UiAtlas& atlas;
    std::deque<UiSprite> sprites;  // a deque: Find's pointers survive later Adds
};

}  // namespace Platform
