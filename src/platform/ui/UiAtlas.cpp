/*
 * Packs coverage images into square pages of fixed size. Add tries the pages in order and opens
 * another when none has room, then copies the pixels and raises the versions. Place only reserves
 * the space and works out coordinates. `pages` and `states` share their indices, so they must grow
 * together.
 */
#include "platform/ui/UiAtlas.hpp"

#include <stdexcept>
#include <string>

namespace Platform {

namespace {
constexpr int kPadding = 1;
}

std::optional<UiAtlasRegion> UiAtlas::Place(int page, int width, int height) {
    PageState& state = states[page];
    const int w = width + 2 * kPadding, h = height + 2 * kPadding;
    Shelf* best = nullptr;
    // Takes the lowest shelf that fits, keeping tall shelves for tall images: a 12 high image
    // needs 14 with padding and prefers a shelf of 14 to one of 30.
    for (Shelf& shelf : state.shelves)
        if (shelf.height >= h && shelf.x + w <= kPageSize && (!best || shelf.height < best->height))
            best = &shelf;
    if (!best) {
        if (state.nextY + h > kPageSize) return std::nullopt;
        // A shelf keeps the height of the image that opened it.
        state.shelves.push_back({state.nextY, h, 0});
        state.nextY += h;
        best = &state.shelves.back();
    }
    UiAtlasRegion region;
    region.texture = page + 1;
    region.x = best->x + kPadding;
    region.y = best->y + kPadding;
    region.width = width;
    region.height = height;
    best->x += w;
    const float size = static_cast<float>(kPageSize);
    region.uv = {region.x / size, region.y / size, (region.x + width) / size,
                 (region.y + height) / size};
    return region;
}

UiAtlasRegion UiAtlas::Add(int width, int height, const std::uint8_t* pixels) {
    // Checked before a page is opened, this ensures that placing on an empty page succeeds and
    // `region` holds a value below. The largest side accepted is 1022.
    if (width < 0 || height < 0 || width + 2 * kPadding > kPageSize ||
        height + 2 * kPadding > kPageSize)
        throw std::invalid_argument("UiAtlas: an image of " + std::to_string(width) + " x " +
                                    std::to_string(height) + " does not fit a page of " +
                                    std::to_string(kPageSize));
    std::optional<UiAtlasRegion> region;
    for (int p = 0; p < PageCount() && !region; ++p) region = Place(p, width, height);
    if (!region) {
        UiAtlasPage page;
        page.width = page.height = kPageSize;
        // Zero filling leaves the padding texels empty, as the copy writes only inside the region.
        page.pixels.assign(static_cast<std::size_t>(kPageSize) * kPageSize, 0);
        pages.push_back(std::move(page));
        states.emplace_back();
        region = Place(PageCount() - 1, width, height);
    }
    UiAtlasPage& page = pages[region->texture - 1];
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col)
            page.pixels[static_cast<std::size_t>(region->y + row) * kPageSize + region->x + col] =
                pixels[static_cast<std::size_t>(row) * width + col];
    ++page.version;
    ++version;
    return *region;
}

std::uint8_t UiAtlas::At(const UiAtlasRegion& region, int x, int y) const {
    const UiAtlasPage& page = Page(region.texture - 1);
    return page.pixels[static_cast<std::size_t>(region.y + y) * page.width + region.x + x];
}

}  // namespace Platform
