/*
 * Finds font faces, then measures and rasterises their glyphs. The constructor asks fontconfig for
 * a ranked list and opens the usable files with FreeType; Find turns a character into a face and
 * glyph index, and Advance, Kerning and Raster take such glyphs with a pixel size. They share the
 * open faces, whose current size SizedFace switches on demand, and keep most results in maps
 * inside Impl. DecodeUtf8 stands apart and yields the code points that Find takes.
 */
#include "platform/ui/Font.hpp"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <map>
#include <stdexcept>
#include <tuple>

namespace Platform {

namespace {

constexpr int kMaxFaces = 4;

struct Face {
    FT_Face face = nullptr;
    std::string family, file;
    // Size last set on the face, 0 before the first; mutable because const measuring calls change
    // it.
    mutable int pixelSize = 0;
};

// Packs face, size and index into separate bit ranges so that one map serves all sizes: face 1,
// size 20, index 5 gives 0x0100001400000005. Only the low 16 bits of the size are kept.
std::uint64_t Key(FontGlyph g, int pixelSize) {
    return (static_cast<std::uint64_t>(g.face) << 56) |
           (static_cast<std::uint64_t>(pixelSize & 0xffff) << 32) | g.index;
}

}  // namespace

struct Font::Impl {
    FT_Library library = nullptr;
    std::vector<Face> faces;
    // The const methods fill these caches, so even a lookup writes here; calls from several
    // threads need a lock outside.
    mutable std::unordered_map<char32_t, FontGlyph> lookups;
    mutable std::unordered_map<std::uint64_t, float> advances;
    mutable std::unordered_map<std::uint64_t, RasterGlyph> rasters;
    mutable const UiAtlas* rasterAtlas = nullptr;

    // A FreeType face has one active size, which glyph loading, kerning and metrics read. Callers
    // that depend on it must get the face from here, or they would measure at the size the
    // previous call left.
    FT_Face SizedFace(int face, int pixelSize) const {
        const Face& f = faces[face];
        if (f.pixelSize != pixelSize) {
            FT_Set_Pixel_Sizes(f.face, 0, static_cast<FT_UInt>(pixelSize));
            f.pixelSize = pixelSize;
        }
        return f.face;
    }
};

std::vector<std::string> Font::DefaultFamilies() {
    return {"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Droid Sans Fallback", "DejaVu Sans"};
}

Font::Font(const std::vector<std::string>& families) : impl(std::make_unique<Impl>()) {
    if (FT_Init_FreeType(&impl->library) != 0)
        throw std::runtime_error("Font: FreeType could not start");
    FcConfig* config = FcInitLoadConfigAndFonts();
    FcPattern* pattern = FcPatternCreate();
    for (const std::string& family : families)
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Added after the families asked for, since the order in the pattern is the order of
    // preference.
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // FcTrue trims fonts that add no characters beyond those ranked before them, so the few face
    // slots go to fonts that widen the coverage.
    FcFontSet* set = FcFontSort(config, pattern, FcTrue, nullptr, &result);
    if (set) {
        for (int i = 0; i < set->nfont && static_cast<int>(impl->faces.size()) < kMaxFaces; ++i) {
            FcChar8* file = nullptr;
            FcChar8* family = nullptr;
            int index = 0;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
            FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
            FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family);
            const std::string path = reinterpret_cast<const char*>(file);
            // A collection file can be listed once per face inside it; only its first listed face
            // is taken.
            if (std::any_of(impl->faces.begin(), impl->faces.end(),
                            [&](const Face& f) { return f.file == path; }))
                continue;
            FT_Face face = nullptr;
            if (FT_New_Face(impl->library, path.c_str(), index, &face) != 0) continue;
            // Bitmap-only faces come in fixed sizes and could not follow an arbitrary pixel size.
            if (!FT_IS_SCALABLE(face)) {
                FT_Done_Face(face);
                continue;
            }
            FT_Select_Charmap(face, FT_ENCODING_UNICODE);
            impl->faces.push_back(
                {face, family ? reinterpret_cast<const char*>(family) : "", path, 0});
        }
        // Frees the strings `file` and `family` pointed to; the faces hold their own copies.
        FcFontSetDestroy(set);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    if (impl->faces.empty()) {
        // The destructor does not run when a constructor throws, so the library is released by
        // hand; no face is open at this point.
        FT_Done_FreeType(impl->library);
        std::string asked;
        for (const std::string& f : families) asked += (asked.empty() ? "" : ", ") + f;
        throw std::runtime_error("Font: fontconfig found no scalable font for " + asked +
                                 " (is fonts-wqy-microhei installed?)");
    }
}

Font::~Font() {
    // Faces go first: closing the library also frees the faces still open in it, which would leave
    // these handles dangling.
    for (Face& f : impl->faces) FT_Done_Face(f.face);
    FT_Done_FreeType(impl->library);
}

int Font::FaceCount() const {
    return static_cast<int>(impl->faces.size());
}
std::string Font::FaceFamily(int face) const {
    return impl->faces.at(face).family;
}
std::string Font::FaceFile(int face) const {
    return impl->faces.at(face).file;
}

FontGlyph Font::Find(char32_t codepoint) const {
    if (auto it = impl->lookups.find(codepoint); it != impl->lookups.end()) return it->second;
    FontGlyph found{0, 0};
    for (int f = 0; f < FaceCount(); ++f)
        if (FT_UInt index = FT_Get_Char_Index(impl->faces[f].face, codepoint); index != 0) {
            found = {f, index};
            break;
        }
    // Misses are stored too, as {0, 0}, so a character no face has is searched for only once.
    impl->lookups.emplace(codepoint, found);
    return found;
}

float Font::Advance(FontGlyph glyph, int pixelSize) const {
    const std::uint64_t key = Key(glyph, pixelSize);
    if (auto it = impl->advances.find(key); it != impl->advances.end()) return it->second;
    FT_Face face = impl->SizedFace(glyph.face, pixelSize);
    float advance = 0;
    // FreeType gives advances in 1/64 pixel: 704 becomes 11. A glyph that fails to load counts as
    // 0 wide, and that is cached as well.
    if (FT_Load_Glyph(face, glyph.index, FT_LOAD_DEFAULT) == 0)
        advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
    impl->advances.emplace(key, advance);
    return advance;
}

float Font::Kerning(FontGlyph left, FontGlyph right, int pixelSize) const {
    // Glyph indices mean something only within their own face, so a pair across faces has no table
    // to look in.
    if (left.face != right.face) return 0;
    FT_Face face = impl->SizedFace(left.face, pixelSize);
    if (!FT_HAS_KERNING(face)) return 0;
    FT_Vector delta{0, 0};
    if (FT_Get_Kerning(face, left.index, right.index, FT_KERNING_DEFAULT, &delta) != 0) return 0;
    return static_cast<float>(delta.x) / 64.0f;
}

FontLineMetrics Font::Metrics(int pixelSize) const {
    // Line metrics come from the first face alone, so a line keeps its height when some characters
    // fall back to others.
    FT_Face face = impl->SizedFace(0, pixelSize);
    FontLineMetrics m;
    m.ascender = static_cast<float>(face->size->metrics.ascender) / 64.0f;
    // FreeType's descender is negative below the baseline; the sign is flipped, so -256 becomes 4
    // pixels.
    m.descender = -static_cast<float>(face->size->metrics.descender) / 64.0f;
    m.lineHeight = static_cast<float>(face->size->metrics.height) / 64.0f;
    return m;
}

// The reference points into the cache: it survives later insertions, but not a call with a
// different atlas, which clears the map.
const RasterGlyph& Font::Raster(FontGlyph glyph, int pixelSize, UiAtlas& atlas) const {
    // The cache is per atlas: a glyph packed into another atlas is not there.
    if (impl->rasterAtlas != &atlas) {
        impl->rasters.clear();
        impl->rasterAtlas = &atlas;
    }
    const std::uint64_t key = Key(glyph, pixelSize);
    if (auto it = impl->rasters.find(key); it != impl->rasters.end()) return it->second;
    RasterGlyph raster;
    FT_Face face = impl->SizedFace(glyph.face, pixelSize);
    if (FT_Load_Glyph(face, glyph.index, FT_LOAD_DEFAULT) == 0 &&
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        if (bitmap.width > 0 && bitmap.rows > 0 && bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            std::vector<std::uint8_t> pixels(static_cast<std::size_t>(bitmap.width) * bitmap.rows);
            // Rows in FreeType's bitmap may be padded, while the atlas is given no stride, so they
            // are packed tightly: with width 5 and pitch 8, row 2 moves from byte 16 to byte 10.
            for (unsigned row = 0; row < bitmap.rows; ++row)
                std::copy_n(bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch,
                            bitmap.width,
                            pixels.data() + static_cast<std::size_t>(row) * bitmap.width);
            raster.region = atlas.Add(static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows),
                                      pixels.data());
            raster.empty = false;
        }
        raster.left = face->glyph->bitmap_left;
        raster.top = face->glyph->bitmap_top;
    }
    // A glyph that failed or has no pixels is stored as empty, so it is not tried again.
    return impl->rasters.emplace(key, raster).first->second;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        // The lead byte's high bits tell how many bytes follow; a stray continuation byte gives
        // -1. E4 B8 AD has two: 4, then 0x138, then 0x4E2D.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= n) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        char32_t cp = extra == 0   ? c
                      : extra == 1 ? (c & 0x1f)
                      : extra == 2 ? (c & 0x0f)
                                   : (c & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if ((s[i + k] & 0xc0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (s[i + k] & 0x3f);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Skips the lead byte only, so a valid character right after a broken sequence is
            // still decoded.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

}  // namespace Platform
