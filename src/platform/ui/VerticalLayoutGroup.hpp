#pragma once
// Stacks its active children from the top down, `spacing` apart inside its
// padding, each at its own height; inactive children take no room, so hiding
// one closes the gap. With `childControlWidth` the children are stretched
// across the group's inner width; otherwise their horizontal layout is their
// own. With `fitHeight` the group's own height follows its content (a list
// that a scroll view scrolls). The layout pass arranges it every frame;
// UiLayout::Rebuild does it at once for code that reads positions right away.
#include "platform/scene/Component.hpp"
#include "platform/templates/FieldReader.hpp"

namespace Platform {

class UiPartsCache;

enum class VerticalAlignment { Upper, Middle, Lower };

class VerticalLayoutGroup final : public Component {
public:
    // left, right, top, bottom
    Vector4 padding{0, 0, 0, 0};
    float spacing = 0;
    VerticalAlignment childAlignment = VerticalAlignment::Upper;
    bool childControlWidth = false;
    bool fitHeight = false;

    void Read(FieldReader& fields);

    // Height of the content with padding, canvas units.
    float ContentHeight() const;
    float ContentHeight(const Vector2& size, UiPartsCache& cache) const;
    // Places the children inside a group of this size.
    void Arrange(const Vector2& size, UiPartsCache& cache) const;
};

}  // namespace Platform
