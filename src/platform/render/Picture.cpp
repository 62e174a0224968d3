#include "platform/render/Picture.hpp"

#include <algorithm>

namespace Platform {

Rgba8 Picture::At(int x, int y) const {
    if (pixels.empty()) return {};
    const int cx = std::clamp(x, 0, width - 1);
    const int row = height - 1 - std::clamp(y, 0, height - 1);
    return pixels[static_cast<std::size_t>(row) * width + cx];
}

}  // namespace Platform
