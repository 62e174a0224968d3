#pragma once
// A picture or a plain coloured rectangle. Its type (authored as "imageType"):
// Simple stretches the sprite over the rectangle; Sliced keeps the sprite's
// nine-slice corners at their size (one texel per canvas unit) and stretches
// the middle; Filled shows only `fillAmount` of it, cut horizontally,
// vertically or as a clock sweep (Radial360), from `fillOrigin`:
//   Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
//   Radial360 0 bottom, 1 right, 2 top, 3 left.
// `grayscale` is the grey-scale material: the colour is drawn as grey.
#include <string>

#include "platform/ui/Graphic.hpp"

namespace Platform {

struct UiSprite;

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    std::string sprite;  // empty: a solid rectangle
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool grayscale = false;

    void Read(FieldReader& fields);

    void SetSprite(std::string name) { sprite = std::move(name); }
    void SetFillAmount(float value);
    float FillAmount() const { return fillAmount; }
    void SetGrayscale(bool value) { grayscale = value; }
    bool Grayscale() const { return grayscale; }

    void Populate(UiDrawContext& context) override;

private:
    void PopulateSliced(UiDrawContext& context, const UiSprite& s, UiQuad base);
    void PopulateFilled(UiDrawContext& context, UiQuad quad);
};

// Luminance-weighted grey of a colour, alpha kept.
Color ToGrayscale(const Color& color);

}  // namespace Platform
