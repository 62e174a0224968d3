/*
 * Checks a picture's size against its pixel count, then saves it through stb_image_write.
 */
#include "platform/render/PictureFile.hpp"

#include <stb_image_write.h>

#include "platform/render/RenderError.hpp"

namespace Platform {

void WritePng(const Picture& picture, const std::filesystem::path& path) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<std::size_t>(picture.width) * picture.height)
        throw RenderError("cannot write " + path.string() + ": the picture has no pixels");
    // Four channels of one byte each, with rows packed tightly: a row of 100 pixels is 400 bytes.
    if (!stbi_write_png(path.string().c_str(), picture.width, picture.height, 4,
                        picture.pixels.data(), picture.width * 4))
        throw RenderError("cannot write " + path.string() + ": the PNG writer failed");
}

}  // namespace Platform
