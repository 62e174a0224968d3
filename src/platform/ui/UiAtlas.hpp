#pragma once
// CPU-side coverage images that glyphs and drawn sprites are packed into. The
// renderer uploads each page as a one-channel texture and uploads it again when
// its version changes. Pages are filled shelf by shelf; a full page opens a new
// one, so adding never fails for anything that fits a page.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ui/UiDrawList.hpp"

namespace Platform {

struct UiAtlasPage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // row 0 is the top row
    std::uint64_t version = 0;
};

struct UiAtlasRegion {
    int texture = 0;  // page index + 1, as UiQuad::texture
    int x = 0, y = 0, width = 0, height = 0;
    UvRect uv;
};

class UiAtlas {
public:
    static constexpr int kPageSize = 1024;

    // Copies a width x height coverage image (rows top first) into a free
    // spot, with a one-texel empty border so linear sampling does not bleed.
    // Throws std::invalid_argument when it is larger than a page.
    UiAtlasRegion Add(int width, int height, const std::uint8_t* pixels);

    int PageCount() const { return static_cast<int>(pages.size()); }
    const UiAtlasPage& Page(int index) const { return pages.at(index); }
    // Sum of the page versions: changes whenever any page gains pixels.
    std::uint64_t Version() const { return version; }
    // The coverage at a texel of a region, for tests.
    std::uint8_t At(const UiAtlasRegion& region, int x, int y) const;

private:
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };
    struct PageState {
        std::vector<Shelf> shelves;
        int nextY = 0;
    };
    std::optional<UiAtlasRegion> Place(int page, int width, int height);

    std::vector<UiAtlasPage> pages;
    std::vector<PageState> states;
    std::uint64_t version = 0;
};

}  // namespace Platform
