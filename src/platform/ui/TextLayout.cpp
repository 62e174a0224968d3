/*
 * Turns text into lines of positioned glyphs at one pixel size. The outer loop finds where each
 * line ends, at an explicit break or where the width runs out, and hands that range to emit, which
 * appends the glyphs and the line's record. Both add kerning and advances in the same way, so the
 * width tested agrees with the width recorded.
 */
#include "platform/ui/TextLayout.hpp"

namespace Platform {

namespace {

// Scripts written without spaces may break between any two characters.
bool BreaksAround(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}
bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

}  // namespace

TextLayoutResult LayoutText(const Font& font, std::u32string_view text, int pixelSize,
                            float maxWidth, float lineSpacing) {
    TextLayoutResult out;
    out.metrics = font.Metrics(pixelSize);
    out.lineAdvance = out.metrics.lineHeight * lineSpacing;

    auto advance = [&](std::size_t i) { return font.Advance(font.Find(text[i]), pixelSize); };
    auto kerning = [&](std::size_t i) {
        return i == 0 ? 0.0f : font.Kerning(font.Find(text[i - 1]), font.Find(text[i]), pixelSize);
    };
    auto emit = [&](std::size_t begin, std::size_t end) {
        TextLine line;
        line.first = out.glyphs.size();
        float pen = 0;
        for (std::size_t i = begin; i < end; ++i) {
            if (i > begin) pen += kerning(i);
            out.glyphs.push_back({font.Find(text[i]), pen});
            const float a = advance(i);
            // Trailing spaces move the pen but do not widen the line, so they do not shift aligned
            // text.
            if (!IsSpace(text[i])) line.width = pen + a;
            pen += a;
        }
        line.count = out.glyphs.size() - line.first;
        out.width = std::max(out.width, line.width);
        out.lines.push_back(line);
    };

    std::size_t start = 0;
    // Equality is allowed so that empty text gives one empty line and "a\n" gives two lines.
    while (start <= text.size()) {
        float pen = 0;
        std::size_t breakAt = 0;  // a break is allowed before this index (0: none yet)
        std::size_t i = start;
        bool wrapped = false;
        for (; i < text.size() && text[i] != U'\n'; ++i) {
            const char32_t c = text[i];
            if (BreaksAround(c) && i > start) breakAt = i;
            const float a = (i > start ? kerning(i) : 0.0f) + advance(i);
            // Requiring i > start puts at least one character on each wrapped line, so the loop
            // advances even when a single glyph is too wide. Spaces may overrun the width.
            if (maxWidth > 0 && pen + a > maxWidth && i > start && !IsSpace(c)) {
                // For "ab cd" with 10 pixel advances, no kerning and a limit of 45, the d
                // overflows: the cut is at c, the space before it is dropped, and "ab" is emitted.
                const std::size_t cut = breakAt > start ? breakAt : i;
                std::size_t end = cut;
                while (end > start && IsSpace(text[end - 1])) --end;
                emit(start, end);
                start = cut;
                while (start < text.size() && IsSpace(text[start])) ++start;
                wrapped = true;
                break;
            }
            pen += a;
            if (IsSpace(c) || BreaksAround(c)) breakAt = i + 1;
        }
        if (wrapped) continue;
        emit(start, i);
        if (i >= text.size()) break;
        start = i + 1;  // past the line break
    }
    const std::size_t n = out.lines.size();
    out.height = n == 0 ? 0
                        : out.metrics.ascender + out.metrics.descender +
                              static_cast<float>(n - 1) * out.lineAdvance;
    return out;
}

}  // namespace Platform
