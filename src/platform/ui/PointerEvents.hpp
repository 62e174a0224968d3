#pragma once
// Pointer events of the interface. A component receives a kind of event by
// deriving from its handler interface; the event goes to the first object,
// from the hit graphic up through its parents, that has an enabled handler
// of that kind, and to every such handler on that object.
//
//   down   the pointer touched down over it
//   up     the pointer that went down over it lifted (anywhere), or a drag
//          took the pointer over
//   click  the pointer lifted over the object it went down on, without a drag
//   begin drag / drag / end drag   the pointer moved past the drag threshold
//          from where it went down; the drag goes to the nearest drag handler
//   scroll the mouse wheel turned over it
#include "platform/math/Math.hpp"
#include "platform/scene/Object.hpp"

namespace Platform {

class GameObject;

struct PointerEventData {
    int pointerId = 0;
    Vector2 position{0, 0};
    Vector2 delta{0, 0};  // since the previous event of this pointer
    Vector2 pressPosition{0, 0};
    Vector2 scrollDelta{0, 0};
    Ref<GameObject> hit;      // what is under the pointer now
    Ref<GameObject> pressed;  // the object that got the down
    bool dragging = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& event) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& event) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& event) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& event) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& event) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& event) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& event) = 0;
};

}  // namespace Platform
