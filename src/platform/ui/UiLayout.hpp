#pragma once
// The layout pass: from a root canvas down, every rectangle's screen pixels,
// layout groups arranged on the way, and the drawable graphics collected per
// canvas with what the canvas groups and masks above them say.
#include <vector>

#include "platform/render/Screen.hpp"
#include "platform/scene/Object.hpp"

namespace Platform {

class Canvas;
class GameObject;
class Graphic;
class RectTransform;

struct UiElement {
    Ref<Graphic> graphic;
    ScreenRect rect;
    Vector2 scale{1, 1};
    float alpha = 1;
    bool blocksRaycasts = true;
    int clip = -1;
};

struct UiCanvasBatch {
    Canvas* canvas = nullptr;
    int sortOrder = 0;
    int sequence = 0;  // hierarchy order, for equal sort orders
    std::vector<UiElement> elements;
};

struct UiFrame {
    std::vector<UiCanvasBatch> batches;  // draw order once sorted
    std::vector<ScreenRect> clips;
    void Clear() {
        batches.clear();
        clips.clear();
    }
    void Sort();
};

class UiLayout {
public:
    // Lays out the tree of a root canvas; collects into `frame` when given.
    static void Run(Canvas& root, UiFrame* frame);
    // Lays out the canvas that holds `rect` at once, so that positions read
    // right after a change are current.
    static void Rebuild(RectTransform& rect);
    // The height a child takes in a vertical layout, canvas units.
    static float PreferredHeight(const GameObject& object);
};

}  // namespace Platform
