#pragma once
// The interface's typeface: a chain of font faces found through fontconfig,
// a CJK-capable family first, so that Chinese labels and Latin text come out of
// one lookup. Each character is taken from the first face that has it (a
// per-glyph fallback); a character no face has is drawn as the first face's
// missing-glyph box. Glyphs are rasterised, hinted, at the pixel size they are
// drawn at and packed into a UiAtlas, once per (glyph, size).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/UiAtlas.hpp"

namespace Platform {

struct FontGlyph {
    int face = 0;
    unsigned index = 0;  // 0 is the face's missing-glyph box
    friend bool operator==(const FontGlyph&, const FontGlyph&) = default;
};

// A glyph's bitmap in the atlas and where it sits relative to the pen on the
// baseline, in pixels (left: right of the pen; top: above the baseline).
struct RasterGlyph {
    UiAtlasRegion region;
    int left = 0, top = 0;
    bool empty = true;  // spaces and the like have no pixels
};

struct FontLineMetrics {
    float ascender = 0;   // above the baseline, pixels
    float descender = 0;  // below the baseline, positive, pixels
    float lineHeight = 0;
};

class Font {
public:
    // The families asked for, in order; fontconfig adds whatever else covers
    // Chinese and Latin text after them.
    static std::vector<std::string> DefaultFamilies();

    // Throws std::runtime_error naming the families when fontconfig finds no
    // usable face.
    explicit Font(const std::vector<std::string>& families = DefaultFamilies());
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int FaceCount() const;
    std::string FaceFamily(int face) const;
    std::string FaceFile(int face) const;

    FontGlyph Find(char32_t codepoint) const;
    // Whether some face has the character (Find would not give the box).
    bool Covers(char32_t codepoint) const { return Find(codepoint).index != 0; }
    FontGlyph MissingGlyph() const { return {0, 0}; }

    float Advance(FontGlyph glyph, int pixelSize) const;
    // Extra advance between a pair (negative: closer), from the face's kerning
    // table; zero across faces.
    float Kerning(FontGlyph left, FontGlyph right, int pixelSize) const;
    FontLineMetrics Metrics(int pixelSize) const;
    const RasterGlyph& Raster(FontGlyph glyph, int pixelSize, UiAtlas& atlas) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

// Decodes UTF-8; malformed bytes become U+FFFD so a bad label still shows.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace Platform
