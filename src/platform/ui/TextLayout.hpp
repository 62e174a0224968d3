#pragma once
// Lines of glyphs for a label at one pixel size: advances and kerning from the
// font, greedy wrapping at spaces and between Chinese characters (a word
// longer than the line breaks between letters), and explicit line breaks.
#include <string_view>
#include <vector>

#include "platform/ui/Font.hpp"

namespace Platform {

struct PlacedGlyph {
    FontGlyph glyph;
    float x = 0;  // pen position from the line's left edge, pixels
};

struct TextLine {
    std::size_t first = 0, count = 0;  // into TextLayoutResult::glyphs
    float width = 0;                   // up to the end of the last glyph but spaces
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    std::vector<TextLine> lines;
    FontLineMetrics metrics;
    float lineAdvance = 0;  // baseline to baseline
    float width = 0;        // of the widest line
    float height = 0;       // first ascender to last descender

    // Baseline of line i, pixels down from the top of the text.
    float Baseline(std::size_t line) const { return metrics.ascender + line * lineAdvance; }
};

// maxWidth <= 0: no wrapping, only explicit line breaks.
TextLayoutResult LayoutText(const Font& font, std::u32string_view text, int pixelSize,
                            float maxWidth, float lineSpacing = 1.0f);

}  // namespace Platform
