#pragma once
// A surface of the interface. A root canvas (one with no canvas above it)
// covers the screen and sets the canvas units: with ScaleWithScreenSize a unit
// is a pixel of the reference resolution, the screen's size matched in width
// (match 0), height (match 1) or between them on a log scale; with
// ConstantPixelSize a unit is `scaleFactor` pixels. With `screenMatch` Expand
// the reference rectangle always fits whole (the screen's tighter direction
// decides), so a screen laid out for it is never cut, whether the window is
// held upright, wide or square; Shrink fills the screen with it instead (the
// looser direction decides), and parts of it may fall outside. A nested canvas lays out
// like any rectangle but draws and takes pointers by its own sort order.
//
// Order: canvases with a higher sort order are drawn later and hit first; at
// equal sort orders hierarchy order decides (later drawn on top). Inside a
// canvas, later objects in the hierarchy are drawn on top.
#include <vector>

#include "platform/scene/Component.hpp"
#include "platform/templates/FieldReader.hpp"

namespace Platform {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class CanvasScreenMatch { MatchWidthOrHeight, Expand, Shrink };

class Canvas final : public Component {
public:
    int sortOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080, 1920};
    CanvasScreenMatch screenMatch = CanvasScreenMatch::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;  // MatchWidthOrHeight only
    float scaleFactor = 1;         // ConstantPixelSize only

    void Read(FieldReader& fields);

    int SortOrder() const { return sortOrder; }
    void SetSortOrder(int value) { sortOrder = value; }
    bool IsRoot() const;
    // Pixels per canvas unit of a root canvas on the current screen.
    float ScaleFactor() const;
    // A root canvas's size in canvas units.
    Vector2 RootSize() const;

    void OnEnable() override;
    void OnDisable() override;
    // Every canvas enabled in a scene, in the order they were enabled: the
    // interface finds its canvases here instead of searching every object.
    static const std::vector<Canvas*>& EnabledCanvases();
};

}  // namespace Platform
