#pragma once
// A label. Its size is in canvas units; glyphs are rasterised at the pixel
// size the label is drawn at and placed on whole pixels, so text stays crisp
// at any screen size. While a scale of its own or of a parent is in play (a
// popup growing in), the size is taken from a ladder of quarter octaves and
// the glyphs are stretched the rest of the way, so an animation rasterises a
// handful of sizes instead of one per frame. Lines wrap at the rectangle's width unless `wrap` is
// off. Labels let pointers through to what is under them unless `raycastTarget` is authored true.
#include <string>

#include "platform/ui/Graphic.hpp"
#include "platform/ui/TextLayout.hpp"

namespace Platform {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 36;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    float lineSpacing = 1;

    Text() { raycastTarget = false; }
    void Read(FieldReader& fields);

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }

    // Width and height the label needs, in canvas units, at the given pixels
    // per unit: unwrapped, or wrapped at `width` (canvas units) when > 0.
    Vector2 PreferredSize(const Font& font, float pixelsPerUnit, float width = 0) const;

    void Populate(UiDrawContext& context) override;

    // The last layout drawn, for tests and measuring.
    const TextLayoutResult& LastLayout() const { return cache.layout; }
    int LastPixelSize() const { return cache.pixelSize; }

    // The size glyphs are rasterised at for a label drawn `drawnPixels` high.
    static int RasterSize(float drawnPixels, bool atRest);

private:
    struct Cache {
        std::string text;
        int pixelSize = 0;
        float maxWidth = -1;
        float lineSpacing = 1;
        TextLayoutResult layout;
    };
    Cache cache;
};

}  // namespace Platform
