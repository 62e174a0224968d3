#pragma once
// Writing a picture as a PNG, for pictures that were not read back from a
// frame (drawn on the CPU, cut out of a frame, put side by side).
#include <filesystem>

#include "platform/render/Picture.hpp"

namespace Platform {

// Throws RenderError naming the path when it cannot be written.
void WritePng(const Picture& picture, const std::filesystem::path& path);

}  // namespace Platform
