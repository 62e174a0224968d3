#pragma once
// Sizes a picture to cover its canvas at the picture's own aspect ratio,
// overflowing along one axis rather than leaving a bar.
//
// Authored field: "refSize" (the reference width and height).
#include "platform/math/Math.hpp"
#include "platform/scene/Component.hpp"

namespace Platform {
class FieldReader;
}

namespace Vantoril::UI::Layouts {

class FitScreenRect final : public Platform::Component {
public:
    Platform::Vector2 refSize{1080, 1920};

    void Read(Platform::FieldReader& fields);
    void Start() override { Fit(); }

    // Fits to the nearest enclosing canvas's rectangle.
    void Fit();
    // The size that covers a canvas of that size.
    static Platform::Vector2 CoverSize(const Platform::Vector2& reference,
                                       const Platform::Vector2& canvas);
};

}  // namespace Vantoril::UI::Layouts
