// Text: the typeface found through fontconfig, Chinese labels drawn as real
// characters, measuring, wrapping and alignment, and glyphs rasterised at the
// size they are drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

#include "UiFixture.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/TextLayout.hpp"

namespace UiTests {
namespace {

// Tests text from the bottom up: the font's coverage, bitmaps and advances, then the lines and
// glyph positions from LayoutText, then Text components seen through the quads of a draw list. The
// font and layout tests need no canvas and use the typeface of the shared UiResources, while the
// drawing tests go through the fixture's ui. Expected widths are mostly measured with the same
// font rather than written down, so the wrapping cases don't depend on one typeface's metrics.
const Font& Typeface() {
    return UiResources::Shared()->Typeface();
}

// Copies the glyph's atlas region out row by row, so that two glyphs lying in different places of
// the atlas can be compared by value.
std::vector<std::uint8_t> Bitmap(const RasterGlyph& g, const UiAtlas& atlas) {
    std::vector<std::uint8_t> out;
    for (int y = 0; y < g.region.height; ++y)
        for (int x = 0; x < g.region.width; ++x) out.push_back(atlas.At(g.region, x, y));
    return out;
}

TEST(FontTest, TheCjkFamilyComesFirstAndCoversEveryLabel) {
    const Font& font = Typeface();
    ASSERT_GE(font.FaceCount(), 1);
    EXPECT_NE(font.FaceFamily(0).find("WenQuanYi"), std::string::npos) << font.FaceFile(0);
    for (char32_t c : DecodeUtf8("下一关重试章节提示跳过ABCxyz0123"))
        EXPECT_TRUE(font.Covers(c)) << static_cast<std::uint32_t>(c);
    EXPECT_FALSE(font.Covers(0x10FFFD));  // a private-use character nobody draws
}

TEST(FontTest, ChineseLabelsRasteriseAsCharactersNotTheMissingGlyphBox) {
    auto resources = UiResources::Shared();
    const Font& font = resources->Typeface();
    UiAtlas& atlas = resources->Atlas();
    const RasterGlyph& box = font.Raster(font.MissingGlyph(), 32, atlas);
    ASSERT_FALSE(box.empty);
    // A copy, so later comparisons don't depend on the glyph reference while more glyphs go into
    // the atlas.
    const auto boxBitmap = Bitmap(box, atlas);
    // The font doesn't cover this character, so Find must lead to the missing glyph. That makes
    // the box bitmap a valid thing to compare the labels against.
    const RasterGlyph& unknown = font.Raster(font.Find(0x10FFFD), 32, atlas);
    EXPECT_EQ(Bitmap(unknown, atlas), boxBitmap);  // the oracle: the box itself

    for (const char* label : {"下一关", "重试", "章节", "提示"})
        for (char32_t c : DecodeUtf8(label)) {
            SCOPED_TRACE(label);
            const RasterGlyph& g = font.Raster(font.Find(c), 32, atlas);
            ASSERT_FALSE(g.empty);
            const auto bitmap = Bitmap(g, atlas);
            EXPECT_NE(bitmap, boxBitmap);
            // Real ink: a good share of the glyph's box is covered.
            const int inked = static_cast<int>(std::count_if(
                bitmap.begin(), bitmap.end(), [](std::uint8_t v) { return v > 128; }));
            EXPECT_GT(inked, 20);
        }
}

TEST(FontTest, Utf8DecodingKeepsBadBytesVisible) {
    // The literal is split before the b because a hex escape takes in every hex digit that
    // follows, and b is one.
    EXPECT_EQ(DecodeUtf8("a\xE4\xB8\x8B"
                         "b"),
              std::u32string(U"a下b"));
    // The three-byte character is cut off after two bytes, and each of the two becomes a
    // replacement character of its own.
    EXPECT_EQ(DecodeUtf8("a\xE4\xB8"), std::u32string(U"a\uFFFD\uFFFD"));
    // 0xFF can't begin a UTF-8 sequence. It costs one replacement character, and decoding goes on
    // with the z.
    EXPECT_EQ(DecodeUtf8("\xFF"
                         "z"),
              std::u32string(U"\uFFFDz"));
}

TEST(TextLayoutTest, WrapsAtSpacesBetweenChineseCharactersAndAtLineBreaks) {
    const Font& font = Typeface();
    const int px = 40;
    const float word = LayoutText(font, U"lurk", px, 0).width;
    const float space = font.Advance(font.Find(U' '), px);

    struct Case {
        std::u32string text;
        float maxWidth;
        std::vector<std::size_t> counts;  // glyphs per line
    };
    // A maximum width of 0 means no limit. A space at a wrap counts in neither line: the 14
    // characters of the first text become 9 + 4 when two words fit, and 4 + 4 + 4 when one does.
    // The extra pixel keeps an exact fit away from rounding. Empty text still gives one line, with
    // no glyphs.
    const std::vector<Case> cases = {
        {U"lurk lurk lurk", 0, {14}},
        {U"lurk lurk lurk", word * 2 + space + 1, {9, 4}},
        {U"lurk lurk lurk", word + 1, {4, 4, 4}},
        {U"lurk\nlurk", 0, {4, 4}},
        {U"下一关下一关", font.Advance(font.Find(U'下'), px) * 4 + 1, {4, 2}},
        {U"lurklurklurklurk", word + 1, {4, 4, 4, 4}},  // a word too long breaks inside
        {U"", 100, {0}},
    };
    for (const Case& c : cases) {
        const TextLayoutResult r = LayoutText(font, c.text, px, c.maxWidth);
        std::vector<std::size_t> counts;
        for (const TextLine& line : r.lines) counts.push_back(line.count);
        EXPECT_EQ(counts, c.counts) << "width " << c.maxWidth << " line count " << r.lines.size();
        if (c.maxWidth > 0) {
            for (const TextLine& line : r.lines) EXPECT_LE(line.width, c.maxWidth);
        }
    }
    const TextLayoutResult two = LayoutText(font, U"a\nb", px, 0, 1.5f);
    // Two lines are one step apart, so the 1.5 spacing scales a single line height. The descender
    // is added, which makes it a positive depth here.
    EXPECT_NEAR(two.height,
                two.metrics.ascender + two.metrics.descender + two.metrics.lineHeight * 1.5f, 1e-3);
}

TEST(TextLayoutTest, AdvancesAndKerningAddUp) {
    const Font& font = Typeface();
    const TextLayoutResult r = LayoutText(font, U"AVAV", 48, 0);
    float pen = 0;
    for (std::size_t i = 0; i < r.glyphs.size(); ++i) {
        // Kerning belongs to the pair and shifts the right-hand glyph, so it is added before the
        // position is compared; the glyph's own advance comes after, for the next one.
        if (i > 0) pen += font.Kerning(r.glyphs[i - 1].glyph, r.glyphs[i].glyph, 48);
        EXPECT_NEAR(r.glyphs[i].x, pen, 1e-3);
        pen += font.Advance(r.glyphs[i].glyph, 48);
    }
    // Twice the size, about twice the width: measured, not guessed.
    const float at24 = LayoutText(font, U"下一关 Next", 24, 0).width;
    const float at48 = LayoutText(font, U"下一关 Next", 48, 0).width;
    EXPECT_NEAR(at48 / at24, 2, 0.1);
}

class TextDrawTest : public UiTest {
protected:
    // Makes a canvas on each call, on which one unit is one pixel until a test changes the scale:
    // font size 40 is rasterised at 40.
    Text* Label(const char* text, RectSpec spec, float fontSize = 40) {
        Canvas* canvas = PixelCanvas();
        auto* t = Rect("Label", canvas, spec)->gameObject().AddComponent<Text>();
        t->SetText(text);
        t->fontSize = fontSize;
        return t;
    }
    // The smallest rectangle around all quads. The limits start inside out so that the first quad
    // replaces them; an empty list leaves them so, with a negative width and height.
    static ScreenRect Bounds(const UiDrawList& list) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const UiQuad& q : list.quads) {
            x0 = std::min(x0, q.rect.x);
            y0 = std::min(y0, q.rect.y);
            x1 = std::max(x1, q.rect.x + q.rect.width);
            y1 = std::max(y1, q.rect.y + q.rect.height);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

TEST_F(TextDrawTest, GlyphsAreRasterisedAtTheDrawnPixelSizeOnWholePixels) {
    Text* label = Label("重试", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100}});
    const UiDrawList& small = ui->BuildDrawList();
    ASSERT_EQ(small.quads.size(), 2u);
    EXPECT_EQ(label->LastPixelSize(), 40);
    // Kept as a number because the draw list is held by reference and built again further down.
    const float smallHeight = small.quads[0].rect.height;
    for (const UiQuad& q : small.quads) {
        EXPECT_EQ(q.kind, UiQuadKind::Glyph);
        EXPECT_GT(q.texture, 0);
        EXPECT_EQ(q.rect.x, std::round(q.rect.x));
        EXPECT_EQ(q.rect.y, std::round(q.rect.y));
        // One texel per pixel: the quad is the bitmap's own size.
        const UiAtlasPage& page = ui->Resources().Atlas().Page(q.texture - 1);
        EXPECT_NEAR((q.uv.u1 - q.uv.u0) * page.width, q.rect.width, 1e-3);
    }
    // A canvas three times as dense (a bigger screen): a new raster at 120
    // pixels, not a stretched one.
    auto* canvas = label->gameObject().Parent()->GetComponent<Canvas>();
    canvas->scaleFactor = 3;
    const UiDrawList& big = ui->BuildDrawList();
    EXPECT_EQ(label->LastPixelSize(), 120);
    ASSERT_EQ(big.quads.size(), 2u);
    // Bitmaps are whole pixels high at both sizes, so the ratio comes near 3 without having to hit
    // it.
    EXPECT_NEAR(big.quads[0].rect.height / smallHeight, 3, 0.3);
    EXPECT_NEAR((big.quads[0].uv.v1 - big.quads[0].uv.v0) * UiAtlas::kPageSize,
                big.quads[0].rect.height, 1e-3);
    EXPECT_EQ(big.quads[0].rect.x, std::round(big.quads[0].rect.x));
}

TEST_F(TextDrawTest, AGrowingLabelRasterisesAFewSizesNotOnePerFrame) {
    Text* label = Label("下一关", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100}});
    Transform& t = label->gameObject().transform();
    std::set<int> sizes;
    // With font size 40 the drawn size runs from 40 * 1.4 / 60, just under one pixel, to 56 in the
    // last frame. The set keeps the distinct raster sizes among those 60 frames.
    for (int frame = 1; frame <= 60; ++frame) {
        t.SetLocalScale(Vector3(1, 1, 1) * (frame / 60.0f * 1.4f));  // an out-back overshoot
        ui->BuildDrawList();
        sizes.insert(label->LastPixelSize());
    }
    EXPECT_LE(sizes.size(), 22u);  // quarter octaves from 1 to 56 pixels
    // The drawn glyphs still grow smoothly: stretched to the size drawn.
    t.SetLocalScale({1.1f, 1.1f, 1});
    // Scale 1.1 asks for 44 pixels. The quad's height has to follow that whichever raster size was
    // picked, and it is read out before the next build.
    const float stretched = ui->BuildDrawList().quads.at(0).rect.height;
    t.SetLocalScale({1, 1, 1});
    const UiDrawList& rest = ui->BuildDrawList();
    EXPECT_EQ(label->LastPixelSize(), 40);  // at rest: the exact size again
    EXPECT_NEAR(stretched / rest.quads.at(0).rect.height, 1.1f, 0.06f);
}

TEST_F(TextDrawTest, AlignmentPlacesTheTextInsideItsRectangle) {
    // Anchors and pivot are all at the lower left, so the rectangle spans x 100 to 700 and y 100
    // to 400. The margins below are measured from those edges, with y pointing up.
    const RectSpec spec{{0, 0}, {0, 0}, {0, 0}, {100, 100}, {600, 300}};
    struct Case {
        TextAnchor anchor;
        int column, row;  // 0 left/upper, 1 centre, 2 right/lower
    };
    const Case cases[] = {{TextAnchor::UpperLeft, 0, 0},
                          {TextAnchor::MiddleCenter, 1, 1},
                          {TextAnchor::LowerRight, 2, 2},
                          {TextAnchor::UpperRight, 2, 0},
                          {TextAnchor::LowerLeft, 0, 2}};
    Text* label = Label("Next", spec);
    for (const Case& c : cases) {
        label->alignment = c.anchor;
        const ScreenRect ink = Bounds(ui->BuildDrawList());
        SCOPED_TRACE(static_cast<int>(c.anchor));
        const float left = ink.x - 100, right = 700 - (ink.x + ink.width);
        const float bottom = ink.y - 100, top = 400 - (ink.y + ink.height);
        if (c.column == 0) {
            EXPECT_LT(left, 10);
        }
        if (c.column == 1) {
            EXPECT_NEAR(left, right, 6);
        }
        if (c.column == 2) {
            EXPECT_LT(right, 10);
        }
        if (c.row == 0) {
            EXPECT_LT(top, 20);
        }
        if (c.row == 1) {
            // Looser than the horizontal check: "Next" has no descenders, so its ink sits off the
            // middle of a line that leaves room for them.
            EXPECT_NEAR(top, bottom, 16);
        }
        if (c.row == 2) {
            EXPECT_LT(bottom, 20);
        }
        // Whatever the alignment, the text must not stick out at the sides.
        EXPECT_GE(left, 0);
        EXPECT_GE(right, 0);
    }
}

TEST_F(TextDrawTest, PreferredSizeMeasuresInCanvasUnits) {
    Text* label = Label("lurk lurk lurk lurk", {});
    const Font& font = ui->Resources().Typeface();
    const Vector2 one = label->PreferredSize(font, 1);
    const Vector2 two = label->PreferredSize(font, 2);
    EXPECT_NEAR(two.x, one.x, one.x * 0.05f);  // the same canvas units at any density
    // Four words can't fit in 60 percent of their one-line width, so the text has to wrap, and at
    // least one more line makes it over half as high again.
    const Vector2 wrapped = label->PreferredSize(font, 1, one.x * 0.6f);
    EXPECT_LE(wrapped.x, one.x * 0.6f);
    EXPECT_GT(wrapped.y, one.y * 1.5f);
}

}  // namespace
}  // namespace UiTests
