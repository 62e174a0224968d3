#pragma once
// Keeps a screen laid out for one shape whole inside a parent of any shape:
// its rectangle is scaled so that `refSize` fits the parent, and grows along
// the height to fill the parent at that scale. A column laid out for an
// upright phone (1080 units wide) thus fills an upright window and, in a
// wide one, stands in the middle at a scale where its header, list and
// switches all keep their room, instead of being cut at the top and bottom.
//
// Authored field: "refSize" (the smallest width and height, in the screen's
// own units, that it needs).
#include "platform/math/Math.hpp"
#include "platform/scene/Component.hpp"

namespace Platform {
class FieldReader;
}

namespace Vantoril::UI::Layouts {

class FitInsideRect final : public Platform::Component {
public:
    Platform::Vector2 refSize{1080, 1200};

    void Read(Platform::FieldReader& fields);
    void OnEnable() override { Fit(); }
    // Every frame: the window may change shape at any time.
    void LateUpdate() override { Fit(); }

    void Fit();
    // The scale and the size, in its own units, inside a parent of that size.
    struct Fitted {
        float scale = 1;
        Platform::Vector2 size;
    };
    static Fitted FitInside(const Platform::Vector2& reference, const Platform::Vector2& parent);
};

}  // namespace Vantoril::UI::Layouts
