#pragma once
// The layout pass: from a root canvas down, every rectangle's screen pixels,
// layout groups arranged on the way, and the drawable graphics collected per
// canvas with what the canvas groups and masks above them say.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/Screen.hpp"
#include "platform/scene/Object.hpp"

namespace Platform {

class Canvas;
class CanvasGroup;
class GameObject;
class Graphic;
class RectMask;
class RectTransform;
class VerticalLayoutGroup;

// The interface components of one object, found in one scan.
struct UiParts {
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;
    CanvasGroup* group = nullptr;
    RectMask* mask = nullptr;
    VerticalLayoutGroup* layout = nullptr;
    std::vector<Graphic*> graphics;
};

// Looking components up by type costs a dynamic cast per component, which is
// most of a frame for a long list; this remembers each object's parts for as
// long as its component list stays the same (checked by instance ids).
class UiPartsCache {
public:
    const UiParts& Of(const GameObject& object);
    // Forgets the objects not asked about since the last sweep.
    void Sweep();

private:
    struct Entry {
        UiParts parts;
        std::vector<std::uint64_t> ids;
        bool used = true;
        bool fresh = false;  // not looked at yet
    };
    std::unordered_map<const GameObject*, Entry> entries;
    // The entries in the order they were asked for since the last sweep.
    std::vector<std::pair<const GameObject*, Entry*>> order;
    std::size_t asked = 0;
};

struct UiElement {
    Ref<Graphic> graphic;
    std::uint64_t graphicId = 0;  // whose weak reference `graphic` holds
    ScreenRect rect;
    Vector2 scale{1, 1};
    float canvasScale = 1;  // the root canvas's pixels per unit
    float alpha = 1;
    bool blocksRaycasts = true;
    int clip = -1;
};

struct UiCanvasBatch {
    Canvas* canvas = nullptr;
    int sortOrder = 0;
    int sequence = 0;  // hierarchy order, for equal sort orders
    std::vector<UiElement> elements;
    std::size_t filled = 0;  // elements placed this frame; the rest are last frame's

    // Appends the element of a graphic. The list is last frame's, and where
    // the same graphic sat at this place then (most frames, all of them) its
    // weak reference is kept instead of taken again.
    void Place(Graphic& graphic, const UiElement& values);
};

struct UiFrame {
    std::vector<UiCanvasBatch> batches;  // draw order once sorted
    std::vector<ScreenRect> clips;
    // Each batch's list is kept, by the batch's place in the hierarchy, for
    // the batch made at that place next frame.
    void Clear();
    UiCanvasBatch& AddBatch();
    // Drops what the batches kept from last frame beyond this one's and puts
    // them in draw order.
    void Sort();

private:
    std::vector<std::vector<UiElement>> spare;  // by batch sequence
};

class UiLayout {
public:
    // Lays out the tree of a root canvas; collects into `frame` when given.
    static void Run(Canvas& root, UiFrame* frame, UiPartsCache& cache);
    // Lays out the canvas that holds `rect` at once, so that positions read
    // right after a change are current.
    static void Rebuild(RectTransform& rect);
    // The height a child takes in a vertical layout, canvas units, inside a
    // parent of that size.
    static float PreferredHeight(const GameObject& object, const Vector2& parentSize,
                                 UiPartsCache& cache);
};

}  // namespace Platform
