#pragma once
// Base of everything the interface draws (images, text). Its colour is the
// authored tint; `tint` is the extra multiplier buttons and other selectables
// set for their pressed and disabled looks. A graphic with `raycastTarget`
// takes pointers: hit testing stops at the topmost one under the pointer.
#include "platform/scene/Component.hpp"
#include "platform/templates/FieldReader.hpp"
#include "platform/ui/UiDrawList.hpp"

namespace Platform {

class UiResources;

// Where and how one graphic is drawn this frame.
struct UiDrawContext {
    UiResources& resources;
    UiDrawList& list;
    ScreenRect rect;        // the graphic's rectangle, screen pixels
    Vector2 scale{1, 1};    // pixels per canvas unit
    float canvasScale = 1;  // the same at rest: the root canvas's alone
    float alpha = 1;        // of the enclosing canvas groups
    int clip = -1;          // index into list.clips
    const ScreenRect* clipRect = nullptr;

    // Appends unless wholly clipped away.
    void Add(const UiQuad& quad);
};

class Graphic : public Component {
public:
    Color color = Colors::White;
    Color tint = Colors::White;
    bool raycastTarget = true;

    float Alpha() const { return color.a; }
    void SetAlpha(float value) { color.a = value; }
    void SetColor(const Color& value) { color = value; }

    virtual void Populate(UiDrawContext& context) = 0;

    // The colour drawn: colour x tint x group alpha.
    Color DrawnColor(float groupAlpha) const;

protected:
    void ReadGraphic(FieldReader& fields) {
        fields.Field("color", color);
        fields.Field("raycastTarget", raycastTarget);
    }
};

}  // namespace Platform
