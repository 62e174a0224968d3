/*
 * Looks up single pixels and saves the whole picture through stb_image_write.
 */
#include "platform/render/Picture.hpp"

#include <stb_image_write.h>

#include <algorithm>

#include "platform/render/RenderError.hpp"

namespace Platform {

Rgba8 Picture::At(int x, int y) const {
    if (pixels.empty()) return {};
    const int cx = std::clamp(x, 0, width - 1);
    // Flips y, as the top row is stored first: in a picture 4 high, y = 0 reads row 3.
    const int row = height - 1 - std::clamp(y, 0, height - 1);
    return pixels[static_cast<std::size_t>(row) * width + cx];
}

void Picture::WritePng(const std::filesystem::path& path) const {
    // The writer reads width * height pixels unchecked, so a shorter vector would be overrun.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        throw RenderError("cannot write " + path.string() + ": the picture has no pixels");
    if (!stbi_write_png(path.string().c_str(), width, height, 4, pixels.data(), width * 4))
        throw RenderError("cannot write " + path.string() + ": the PNG writer failed");
}

}  // namespace Platform
