/*
 * Turns input into interface events and the scenes' canvases into a draw list, both from one
 * laid-out frame that Refresh rebuilds. On the engine's input event, ProcessInput refreshes the
 * frame, follows each finger from press to lift, then handles keys and the wheel. Raycast searches
 * the frame from the top down, and the handler helpers climb from the hit object to the one that
 * should react. Button lookup and focus movement use the same hit test, so they agree with what a
 * pointer could reach. BuildDrawList refreshes again and walks the frame from the bottom up.
 */
#include "platform/ui/UiSystem.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Screen.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Selectable.hpp"

namespace Platform {

namespace {

// The newest system; each one remembers the system it replaced and puts it back when destroyed
// while still current.
UiSystem* current = nullptr;
// Listener identities: one object per tag, so unsubscribing names the same one.
constexpr const char* kInputTag = "UiInput";
constexpr const char* kShutdownTag = "UiShutdown";

template <class H>
bool HasHandler(const GameObject& object) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component* c = object.ComponentAt(i);
        if (c->IsAlive() && c->IsActiveAndEnabled() && dynamic_cast<H*>(c)) return true;
    }
    return false;
}

// The hit object or its nearest parent with a live handler of this kind.
template <class H>
GameObject* FindHandler(GameObject* from) {
    for (GameObject* o = from; o; o = o->Parent())
        if (o->ActiveInHierarchy() && HasHandler<H>(*o)) return o;
    return nullptr;
}

// Handlers are gathered as references before the first call, because a handler may add, remove or
// disable components. Each reference is resolved and checked again just before its own call. An
// empty target does nothing, so callers can pass the result of a failed search.
template <class H, class Call>
void Execute(const Ref<GameObject>& target, Call call) {
    GameObject* object = target.Get();
    if (!object || !object->ActiveInHierarchy()) return;
    std::vector<Ref<Component>> handlers;
    for (std::size_t i = 0; i < object->ComponentCount(); ++i)
        if (Component* c = object->ComponentAt(i); c->IsAlive() && dynamic_cast<H*>(c))
            handlers.emplace_back(c);
    for (const Ref<Component>& ref : handlers)
        if (Component* c = ref.Get(); c && c->IsActiveAndEnabled()) call(*dynamic_cast<H*>(c));
}

}  // namespace

UiSystem::UiSystem(Engine& engine, std::shared_ptr<UiResources> resources)
    : engine(&engine), resources(std::move(resources)), previous(current) {
    current = this;
    // The engine runs the input state's frame before its readers on OnInput.
    InputState& input = Input::Current();
    input.SetUiHitTest([this](const Vector2& p) { return IsOverUi(p); });
    engine.OnInput += Listener<>(this, kInputTag, [this] { ProcessInput(); });
    // With the pointer cleared, the destructor leaves the engine's events alone and Refresh
    // produces an empty frame.
    engine.OnShutdown += Listener<>(this, kShutdownTag, [this] { this->engine = nullptr; });
}

// The listeners and the hit test hold `this`, so they must be removed here. The owner and tag
// identify a listener, which is why empty functions are enough to unsubscribe.
UiSystem::~UiSystem() {
    if (engine) {
        engine->OnInput -= Listener<>(this, kInputTag, [] {});
        engine->OnShutdown -= Listener<>(this, kShutdownTag, [] {});
        if (Engine::Current() == engine) Input::Current().SetUiHitTest(nullptr);
    }
    if (current == this) current = previous;
}

UiSystem* UiSystem::Current() {
    return current;
}

// Rebuilds everything the queries read: it collects the root canvases, sorts them, lays them out
// into `frame` and notes the frame number for EnsureFresh.
void UiSystem::Refresh() {
    if (!engine) {
        frame.Clear();
        return;
    }
    // The root canvases of this engine's scenes, in hierarchy order.
    const std::array<Scene*, 2> scenes = engine->OpenScenes();
    std::size_t count = 0;
    for (Canvas* canvas : Canvas::EnabledCanvases()) {
        if (!canvas->IsRoot()) continue;
        const GameObject& object = canvas->gameObject();
        const auto scene = std::find(scenes.begin(), scenes.end(), object.GetScene());
        if (scene == scenes.end()) continue;
        // Entries are reused from one refresh to the next to keep their memory, so those past
        // `count` are stale and must stay out of the sort and the loop below.
        if (count == rootOrder.size()) rootOrder.emplace_back();
        auto& [order, root] = rootOrder[count++];
        order.clear();
        // Collects sibling indices from the canvas upwards, then the scene's index, and reverses
        // them into a path from the top. Child 2 of root object 1 in scene 0 gives 2, 1, 0 and
        // then 0, 1, 2. Compared item by item, such paths follow the hierarchy, with a parent
        // ahead of its children.
        for (const GameObject* o = &object; o; o = o->Parent()) order.push_back(o->SiblingIndex());
        order.push_back(static_cast<std::size_t>(scene - scenes.begin()));
        std::reverse(order.begin(), order.end());
        root = canvas;
    }
    std::sort(rootOrder.begin(), rootOrder.begin() + static_cast<std::ptrdiff_t>(count),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    roots.clear();
    for (std::size_t i = 0; i < count; ++i) roots.push_back(rootOrder[i].second);
    frame.Clear();
    for (Canvas* canvas : roots) UiLayout::Run(*canvas, &frame, parts);
    parts.Sweep();
    frame.Sort();
    refreshedFrame = engine->Clock().frameCount;
}

// Lays out at most once per engine frame while the engine lives. Changes made after that are not
// seen until the next Refresh, which ProcessInput and BuildDrawList call without asking.
void UiSystem::EnsureFresh() {
    if (!engine || refreshedFrame != engine->Clock().frameCount) Refresh();
}

// Goes backwards because later elements are drawn over earlier ones. The first match ends the
// search even when it handles no events, so a plain picture that is a raycast target covers a
// button beneath it. Alpha is not looked at here, although BuildDrawList skips elements at zero.
GameObject* UiSystem::Raycast(const Vector2& p) {
    EnsureFresh();
    for (auto batch = frame.batches.rbegin(); batch != frame.batches.rend(); ++batch)
        for (auto e = batch->elements.rbegin(); e != batch->elements.rend(); ++e) {
            if (!e->blocksRaycasts || e->rect.width <= 0 || e->rect.height <= 0) continue;
            if (!e->rect.Contains(p)) continue;
            // A negative clip index means the element is not clipped.
            if (e->clip >= 0 && !frame.clips[e->clip].Contains(p)) continue;
            Graphic* g = e->graphic.Get();
            if (g && g->raycastTarget && g->IsActiveAndEnabled()) return &g->gameObject();
        }
    return nullptr;
}

const UiDrawList& UiSystem::BuildDrawList() {
    // Refreshes even if this frame was already laid out for input, so that changes made since then
    // are drawn.
    Refresh();
    drawList.Clear();
    drawList.clips = frame.clips;
    for (const UiCanvasBatch& batch : frame.batches)
        for (const UiElement& e : batch.elements) {
            Graphic* g = e.graphic.Get();
            if (!g || e.alpha <= 0) continue;
            UiDrawContext context{
                *resources,    drawList, e.rect, e.scale,
                e.canvasScale, e.alpha,  e.clip, e.clip >= 0 ? &frame.clips[e.clip] : nullptr};
            g->Populate(context);
        }
    // Read after the last Populate, so that it covers whatever those calls did to the atlas.
    drawList.atlasVersion = resources->Atlas().Version();
    return drawList;
}

Vector2 UiSystem::PressPoint(const RectTransform& rect) {
    return rect.WorldCenter();
}

// Returns a button only if a click at its press point would reach it. Among several of the same
// name, the topmost one that passes wins.
Button* UiSystem::FindButton(std::string_view name) {
    EnsureFresh();
    for (auto batch = frame.batches.rbegin(); batch != frame.batches.rend(); ++batch)
        for (auto e = batch->elements.rbegin(); e != batch->elements.rend(); ++e) {
            Graphic* g = e->graphic.Get();
            if (!g || g->gameObject().Name() != name) continue;
            auto* button = g->GetComponent<Button>();
            if (!button || !button->IsActiveAndEnabled()) continue;
            const auto* rt = g->GetComponent<RectTransform>();
            const Vector2 at =
                rt ? PressPoint(*rt)
                   : Vector2(e->rect.x + e->rect.width * 0.5f, e->rect.y + e->rect.height * 0.5f);
            // A button slid off the screen is out of a pointer's reach.
            if (at.x < 0 || at.y < 0 || at.x > static_cast<float>(Screen::Width()) ||
                at.y > static_cast<float>(Screen::Height()))
                continue;
            // The hit may be a label on top of the button, so the search climbs to the click
            // handler before comparing. Raycast does not rebuild the frame during this loop,
            // because EnsureFresh has just run; a rebuild would invalidate the iterators.
            if (FindHandler<IPointerClickHandler>(Raycast(at)) == &button->gameObject())
                return button;
        }
    return nullptr;
}

std::vector<Selectable*> UiSystem::Reachable() {
    EnsureFresh();
    std::vector<Selectable*> out;
    for (const UiCanvasBatch& batch : frame.batches)
        for (const UiElement& e : batch.elements) {
            Graphic* g = e.graphic.Get();
            if (!g) continue;
            auto* s = g->GetComponent<Selectable>();
            if (!s || !s->IsActiveAndEnabled() || !s->IsInteractable()) continue;
            // An object can own several elements; once one of them has passed, the others are
            // skipped.
            if (std::find(out.begin(), out.end(), s) != out.end()) continue;
            const Vector2 at{e.rect.x + e.rect.width * 0.5f, e.rect.y + e.rect.height * 0.5f};
            if (FindHandler<IPointerDownHandler>(Raycast(at)) == &s->gameObject()) out.push_back(s);
        }
    return out;
}

// The old one loses focus before the new one gains it. Null just clears the focus, and choosing
// the same one again does not unfocus it first.
void UiSystem::SetFocus(Selectable* selectable) {
    if (Selectable* old = focus.Get(); old && old != selectable) old->SetFocused(false);
    focus = selectable;
    if (selectable) selectable->SetFocused(true);
}

// Picks the reachable candidate with the lowest score, or returns false and leaves the focus as it
// was. `direction` is expected to have length 1, as the score mixes distances along and across it.
bool UiSystem::MoveFocus(const Vector2& direction) {
    const std::vector<Selectable*> candidates = Reachable();
    auto centre = [](const Selectable* s) {
        const auto* rt = s->GetComponent<RectTransform>();
        return rt ? rt->WorldCenter() : Vector2(0, 0);
    };
    Selectable* current = focus.Get();
    if (current && std::find(candidates.begin(), candidates.end(), current) == candidates.end())
        current = nullptr;  // covered, hidden or disabled since
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Selectable* s : candidates) {
        if (s == current) continue;
        float score;
        if (!current) {
            const Vector2 c = centre(s);
            score = c.x - c.y;  // the top-left one first
        } else {
            const Vector2 d = centre(s) - centre(current);
            const float along = glm::dot(d, direction);
            // Leaves out whatever lies behind or level with the current one.
            if (along <= 1e-3f) continue;
            // Straight ahead beats nearer but off to the side.
            score = along + 2 * std::abs(d.x * direction.y - d.y * direction.x);
        }
        if (!best || score < bestScore) {
            best = s;
            bestScore = score;
        }
    }
    if (!best) return false;
    SetFocus(best);
    return true;
}

bool UiSystem::SubmitFocused() {
    Selectable* s = focus.Get();
    return s && s->Submit();
}

void UiSystem::ProcessKeys() {
    const InputState& input = Input::Current();
    const Vector2 stick = input.GamepadStick();
    const bool pushed = glm::length(stick) > 0.5f;
    const bool newPush = pushed && !stickPushed;
    // Updated before the navigation check, so a stick already held when navigation is turned on
    // does not count as a new push. It must drop to 0.5 or less before it can move the focus
    // again.
    stickPushed = pushed;
    if (!navigation) return;
    static constexpr std::pair<Key, Vector2> kMoves[] = {{Key::UpArrow, {0, 1}},
                                                         {Key::DownArrow, {0, -1}},
                                                         {Key::LeftArrow, {-1, 0}},
                                                         {Key::RightArrow, {1, 0}}};
    for (const auto& [key, direction] : kMoves)
        if (input.GetKeyDown(key)) MoveFocus(direction);
    // The stick's main axis, so a slightly slanted push still goes straight.
    if (newPush)
        MoveFocus(std::abs(stick.x) >= std::abs(stick.y) ? Vector2(stick.x > 0 ? 1 : -1, 0)
                                                         : Vector2(0, stick.y > 0 ? 1 : -1));
    if (input.GetKeyDown(Key::Return) || input.GetKeyDown(Key::Space) ||
        input.WasPressed(kSubmitButton))
        SubmitFocused();
    if (input.GetKeyDown(Key::Escape) || input.WasPressed(kCancelButton)) OnCancel.Raise();
}

void UiSystem::ProcessInput() {
    // All events of this pass are matched against this layout. What a handler moves is found at
    // its new place after the next refresh.
    Refresh();
    const std::vector<Finger> fingers = Input::Fingers();
    for (const Finger& f : fingers) {
        if (f.down) {
            Pointer p;
            p.data.pointerId = f.id;
            p.data.position = p.data.pressPosition = f.screenPosition;
            GameObject* hit = Raycast(f.screenPosition);
            p.data.hit = hit;
            p.press = FindHandler<IPointerDownHandler>(hit);
            p.click = FindHandler<IPointerClickHandler>(hit);
            p.drag = FindHandler<IDragHandler>(hit);
            // An object that handles clicks but not presses still becomes the pressed one, so it
            // can receive OnPointerUp.
            if (!p.press) p.press = p.click;
            p.data.pressed = p.press;
            // Stored before the handler runs, because the event data passed on is the stored copy,
            // which later events of this finger continue to use.
            pointers[f.id] = p;
            Execute<IPointerDownHandler>(
                p.press, [&](IPointerDownHandler& h) { h.OnPointerDown(pointers[f.id].data); });
        }
        auto it = pointers.find(f.id);
        // A finger whose press was not recorded here is ignored until it is pressed anew. There is
        // no else above, so press, move and lift can all be handled in one pass.
        if (it == pointers.end()) continue;
        Pointer& p = it->second;
        if (f.screenPosition != p.data.position) {
            p.data.delta = f.screenPosition - p.data.position;
            p.data.position = f.screenPosition;
            // Measured from the press point rather than the last position, so a slow drag adds up
            // to the threshold too.
            if (!p.data.dragging && p.drag &&
                glm::length(f.screenPosition - p.data.pressPosition) >= dragThreshold) {
                p.data.dragging = true;
                Execute<IBeginDragHandler>(p.drag,
                                           [&](IBeginDragHandler& h) { h.OnBeginDrag(p.data); });
                // The drag takes the pointer from a press elsewhere (a button
                // in a scroll view): that press ends without a click.
                if (p.press && p.press.Get() != p.drag.Get()) {
                    Execute<IPointerUpHandler>(
                        p.press, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
                    // Keeps the lift from sending a second OnPointerUp.
                    p.pressCancelled = true;
                }
                // An object that handles both drag and click keeps its click, even after being
                // dragged.
                if (p.click.Get() != p.drag.Get()) p.eligibleForClick = false;
            }
            if (p.data.dragging)
                Execute<IDragHandler>(p.drag, [&](IDragHandler& h) { h.OnDrag(p.data); });
        }
        if (f.up) {
            // Looks again at the lift position: a click needs the finger to end over the same
            // click handler it started on. The order is up, click, end of drag, and `p` must not
            // be used once the entry is erased.
            GameObject* hit = Raycast(f.screenPosition);
            p.data.hit = hit;
            if (!p.pressCancelled)
                Execute<IPointerUpHandler>(p.press,
                                           [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
            if (p.eligibleForClick && p.click &&
                FindHandler<IPointerClickHandler>(hit) == p.click.Get())
                Execute<IPointerClickHandler>(
                    p.click, [&](IPointerClickHandler& h) { h.OnPointerClick(p.data); });
            if (p.data.dragging)
                Execute<IEndDragHandler>(p.drag, [&](IEndDragHandler& h) { h.OnEndDrag(p.data); });
            pointers.erase(f.id);
        }
    }
    // Pointers whose finger is gone without a lift (the input was reset).
    std::erase_if(pointers, [&](const auto& entry) {
        return std::none_of(fingers.begin(), fingers.end(),
                            [&](const Finger& f) { return f.id == entry.first; });
    });
    ProcessKeys();
    for (const WheelScroll& wheel : Input::Current().WheelScrolls()) {
        // The wheel has no press to follow, so its event data is made afresh and sent to the
        // nearest scroll handler at or above the hit object.
        PointerEventData data;
        data.pointerId = Input::MouseId;
        data.position = wheel.position;
        data.scrollDelta = wheel.delta;
        GameObject* hit = Raycast(wheel.position);
        data.hit = hit;
        Execute<IScrollHandler>(Ref<GameObject>(FindHandler<IScrollHandler>(hit)),
                                [&](IScrollHandler& h) { h.OnScroll(data); });
    }
}

}  // namespace Platform
