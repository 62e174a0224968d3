#pragma once
// A drawn frame's pixels, 8-bit sRGB with alpha, first row at the top (as
// a PNG holds them). At() counts rows from the bottom like the Screen.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace Platform {

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<Rgba8> pixels;  // width * height, top row first

    // (x, y) in pixels from the bottom-left corner, clamped to the picture.
    Rgba8 At(int x, int y) const;
    // Writes it as a PNG; throws RenderError when it is empty or the file
    // cannot be written.
    void WritePng(const std::filesystem::path& path) const;
};

}  // namespace Platform
