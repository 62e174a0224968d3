#pragma once
// The interface of one engine: lays out every canvas, hit-tests and delivers
// pointer events, and builds the draw list. It hooks itself into the engine's
// input phase (after the input state has taken the frame's device input) and
// into the input state's hit test, so a finger that touches down on the
// interface never grabs the on-screen stick.
//
//   Platform::UiSystem ui(engine);          // alongside the engine
//   ...
//   const UiDrawList& list = ui.BuildDrawList();   // in the render hook
//
// Pointers are hit-tested against the graphics marked `raycastTarget`,
// canvases from the highest sort order down (equal orders: the later in the
// hierarchy first), and inside a canvas from the last drawn to the first.
// A branch whose canvas groups do not block raycasts is passed through;
// graphics outside an enclosing RectMask cannot be hit.
//
// With `navigation` on, the arrow keys (or a gamepad's stick pushed past half
// way, once per push) move a focus between the controls a pointer could
// reach, Return or Space (or the named button kSubmitButton, a gamepad's A)
// submits the focused one and Escape (or kCancelButton, a gamepad's B)
// raises OnCancel (a screen's back). It is off by default: the same arrows
// walk the character while a level is played.
#include <map>
#include <memory>
#include <string_view>

#include "platform/scene/Engine.hpp"
#include "platform/ui/PointerEvents.hpp"
#include "platform/ui/UiDrawList.hpp"
#include "platform/ui/UiLayout.hpp"
#include "platform/ui/UiResources.hpp"

namespace Platform {

class Button;
class Canvas;
class Selectable;
class RectTransform;

class UiSystem {
public:
    explicit UiSystem(Engine& engine,
                      std::shared_ptr<UiResources> resources = UiResources::Shared());
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The system of the current engine, or null.
    static UiSystem* Current();

    UiResources& Resources() { return *resources; }
    // The engine it serves; null once that engine has shut down.
    Engine* GetEngine() const { return engine; }

    // Lays out every canvas and orders them. The input phase and the draw list
    // do this themselves; call it after changing the tree to hit-test at once.
    void Refresh();
    // The object of the topmost graphic that takes pointers at a screen
    // position, or null.
    GameObject* Raycast(const Vector2& screen);
    bool IsOverUi(const Vector2& screen) { return Raycast(screen) != nullptr; }

    const UiDrawList& BuildDrawList();
    const UiDrawList& DrawList() const { return drawList; }
    const UiFrame& Frame() const { return frame; }

    static constexpr const char* kSubmitButton = "ui_submit";
    static constexpr const char* kCancelButton = "ui_cancel";

    bool navigation = false;
    Event<> OnCancel;
    // Raised as any button of this interface acts, however it was pressed
    // (pointer, keyboard, gamepad, script), before its own OnClick: for
    // writing a play down.
    Event<Button&> OnButtonPressed;
    Selectable* Focused() const { return focus.Get(); }
    void SetFocus(Selectable* selectable);
    // Moves the focus to the nearest reachable control that way (or, with
    // none focused, to the top-left one); false when there is none.
    bool MoveFocus(const Vector2& direction);
    bool SubmitFocused();

    // Pixels a pointer must travel from where it went down before a drag starts.
    float dragThreshold = 10;

    // Where a pointer would press the middle of a rectangle (tests, scripts).
    static Vector2 PressPoint(const RectTransform& rect);
    // The button of that object name that a pointer at its middle would
    // reach now (shown, not covered, not masked away), the topmost first; null
    // when there is none. Scripts click buttons by name through this.
    Button* FindButton(std::string_view name);

private:
    struct Pointer {
        PointerEventData data;
        Ref<GameObject> press, click, drag;
        bool eligibleForClick = true;
        bool pressCancelled = false;
    };

    void ProcessInput();
    void ProcessKeys();
    std::vector<Selectable*> Reachable();
    void EnsureFresh();

    Engine* engine;
    std::shared_ptr<UiResources> resources;
    UiFrame frame;
    UiPartsCache parts;
    std::vector<std::pair<std::vector<std::size_t>, Canvas*>> rootOrder;  // room kept
    std::vector<Canvas*> roots;
    UiDrawList drawList;
    std::uint64_t refreshedFrame = ~0ull;
    std::map<int, Pointer> pointers;
    Ref<Selectable> focus;
    bool stickPushed = false;  // the stick's push has moved the focus already
    UiSystem* previous = nullptr;
};

}  // namespace Platform
