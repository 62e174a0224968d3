/*
 * Turns a tree of anchored rectangles into screen pixels and gathers the graphics to draw.
 * UiLayout::Run places the root canvas over the whole screen, then Collect and Visit call each
 * other down the tree: Visit works out one node's rectangle, Collect records its graphics and
 * moves on to its children. Component lookups go through a UiPartsCache, and results land in the
 * transforms and, when one is given, in a UiFrame. A frame is cleared, filled by one Run per root
 * canvas, then sorted; the cache is swept between passes.
 */
#include "platform/ui/UiLayout.hpp"

#include <algorithm>

#include "platform/scene/GameObject.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectMask.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/VerticalLayoutGroup.hpp"

namespace Platform {

namespace {

// Screen = offset + scale * (a point in a node's own units, origin at its pivot).
struct Mapping {
    Vector2 offset{0, 0};
    Vector2 scale{1, 1};
};

// What a whole pass shares. It is passed by reference, so `sequence` keeps counting across
// branches of the tree.
struct Walk {
    UiFrame* frame = nullptr;
    UiPartsCache* cache = nullptr;
    int sequence = 0;
    float canvasScale = 1;
};

// What a node hands down. Collect takes it by value, so a group's alpha or a mask's clip reaches
// the node's descendants but not its siblings.
struct Inherited {
    float alpha = 1;
    bool blocks = true;
    int clip = -1;
    int batch = -1;
};

// Rectangles that don't meet give a zero size, not a negative one: spans 0..10 and 20..30 give x0
// = 20, x1 = 10 and width 0.
ScreenRect Intersect(const ScreenRect& a, const ScreenRect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

void Collect(GameObject& node, const UiParts& parts, const Mapping& map, const ScreenRect& rect,
             Vector2 min, Vector2 size, Inherited state, Walk& walk);

// Lays out `node` (not a root canvas) inside its parent's rectangle.
void Visit(GameObject& node, const Mapping& parent, Vector2 parentMin, Vector2 parentSize,
           const Inherited& state, Walk& walk) {
    if (!node.ActiveInHierarchy()) return;
    const UiParts& parts = walk.cache->Of(node);
    RectTransform* rt = parts.rect;
    const VerticalLayoutGroup* group = parts.layout;
    if (group && !group->Enabled()) group = nullptr;

    // Without a RectTransform the node fills its parent, with its pivot in the middle.
    Vector2 size = parentSize, pivotPos = parentMin + parentSize * 0.5f, pivot{0.5f, 0.5f};
    if (rt) {
        // Solves the size formula below for sizeDelta.y, so that the height comes out as the
        // content's. With anchors 0 to 1, a parent 400 high and content of 1000, sizeDelta.y
        // becomes 600 and the size 400 + 600 = 1000.
        if (group && group->fitHeight)
            rt->sizeDelta.y = group->ContentHeight(parentSize, *walk.cache) -
                              (rt->anchorMax.y - rt->anchorMin.y) * parentSize.y;
        // The anchors span a share of the parent and sizeDelta is added to it. In a parent 200
        // wide, anchors 0 to 1 with sizeDelta.x = -20 give 180; with pivot 0.5 the pivot sits at
        // 100, which leaves 10 on each side.
        size = (rt->anchorMax - rt->anchorMin) * parentSize + rt->sizeDelta;
        pivot = rt->pivot;
        pivotPos = parentMin +
                   parentSize * (rt->anchorMin + (rt->anchorMax - rt->anchorMin) * pivot) +
                   rt->anchoredPosition;
    }
    const Vector3 ls = node.transform().LocalScale();
    // The local position is an output of the pass and is overwritten each time; the local scale is
    // an input and is left alone.
    node.transform().SetLocalPosition({pivotPos.x, pivotPos.y, 0});
    // Chains the parent's mapping with this node's: parent offset 100, scale 2 and a pivot at 30
    // put the new offset at 160.
    Mapping map{parent.offset + parent.scale * pivotPos, parent.scale * Vector2(ls.x, ls.y)};
    const Vector2 min = -pivot * size;
    const Vector2 a = map.offset + map.scale * min, b = map.offset + map.scale * (min + size);
    // A negative scale swaps the two corners, hence the minimum and the absolute difference.
    const ScreenRect worldRect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                               std::abs(b.y - a.y)};
    if (rt) {
        rt->SetWorld(worldRect, map.offset, map.scale);
    }
    // Must come before Collect, which visits the children and reads their rectangles.
    if (group) group->Arrange(size, *walk.cache);
    Collect(node, parts, map, worldRect, min, size, state, walk);
}

// The node's own settings (canvas, groups, mask, graphics), then its children.
void Collect(GameObject& node, const UiParts& parts, const Mapping& map, const ScreenRect& rect,
             Vector2 min, Vector2 size, Inherited state, Walk& walk) {
    if (walk.frame) {
        // An enabled canvas starts a batch of its own, which takes this node's graphics and those
        // below it up to the next enabled canvas.
        if (const Canvas* canvas = parts.canvas; canvas && canvas->Enabled()) {
            UiCanvasBatch& batch = walk.frame->AddBatch();
            batch.canvas = const_cast<Canvas*>(canvas);
            batch.sortOrder = canvas->sortOrder;
            batch.sequence = walk.sequence++;
            // Kept as an index because a later AddBatch can move the batches in memory.
            state.batch = static_cast<int>(walk.frame->batches.size()) - 1;
        }
        if (const CanvasGroup* g = parts.group; g && g->Enabled()) {
            // Alphas multiply down the tree: 0.8 under 0.5 gives 0.4, but stays 0.8 when the group
            // ignores its parents.
            state.alpha = g->ignoreParentGroups ? g->alpha : state.alpha * g->alpha;
            state.blocks =
                g->ignoreParentGroups ? g->blocksRaycasts : state.blocks && g->blocksRaycasts;
        }
        // Set before the graphics are placed, so a mask also cuts its own node's graphics. Nested
        // masks narrow the clip to what they have in common.
        if (const RectMask* m = parts.mask; m && m->Enabled()) {
            const ScreenRect clip =
                state.clip >= 0 ? Intersect(walk.frame->clips[state.clip], rect) : rect;
            walk.frame->clips.push_back(clip);
            state.clip = static_cast<int>(walk.frame->clips.size()) - 1;
        }
        // With no enabled canvas at or above the node there is no batch, and its graphics are left
        // out.
        if (state.batch >= 0)
            for (Graphic* g : parts.graphics)
                if (g->Enabled())
                    walk.frame->batches[state.batch].Place(
                        *g, {nullptr, 0, rect, map.scale, walk.canvasScale, state.alpha,
                             state.blocks, state.clip});
    }
    // Children follow the node's own graphics in the batch, and so are drawn over them.
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        Visit(*node.Child(i), map, min, size, state, walk);
}

}  // namespace

// The graphic and id in `values` are ignored, as the caller leaves them empty; both come from
// `graphic`.
void UiCanvasBatch::Place(Graphic& graphic, const UiElement& values) {
    if (filled == elements.size()) elements.emplace_back();
    UiElement& e = elements[filled++];
    // Instance ids are never reused: the same id is the same live graphic.
    if (e.graphicId != graphic.InstanceId()) {
        e.graphic = Ref<Graphic>(&graphic);
        e.graphicId = graphic.InstanceId();
    }
    e.rect = values.rect;
    e.scale = values.scale;
    e.canvasScale = values.canvasScale;
    e.alpha = values.alpha;
    e.blocksRaycasts = values.blocksRaycasts;
    e.clip = values.clip;
}

// Lists are stored by sequence and not by position, since Sort may have moved the batches: one
// with sequence 2 that was sorted to the front still goes back to spare[2].
void UiFrame::Clear() {
    for (UiCanvasBatch& batch : batches) {
        const auto at = static_cast<std::size_t>(batch.sequence);
        if (spare.size() <= at) spare.resize(at + 1);
        spare[at] = std::move(batch.elements);
    }
    batches.clear();
    clips.clear();
}

// The position here equals the sequence Collect assigns, which is how a batch finds its list from
// last frame. The returned reference holds only until the next call.
UiCanvasBatch& UiFrame::AddBatch() {
    const std::size_t at = batches.size();
    UiCanvasBatch& batch = batches.emplace_back();
    if (at < spare.size()) batch.elements = std::move(spare[at]);
    return batch;
}

// Runs after the last canvas is collected, because the trimming relies on the final `filled`
// counts.
void UiFrame::Sort() {
    for (UiCanvasBatch& batch : batches) batch.elements.resize(batch.filled);
    // A handful of canvases, mostly in order already: an insertion sort keeps
    // equal sort orders in hierarchy order and needs no buffer.
    const auto before = [](const UiCanvasBatch& a, const UiCanvasBatch& b) {
        return a.sortOrder != b.sortOrder ? a.sortOrder < b.sortOrder : a.sequence < b.sequence;
    };
    // Sort orders 0, 5, 2 become 0, 2, 5: the last batch is lifted out, 5 shifts up one place and
    // the batch drops into the gap.
    for (std::size_t i = 1; i < batches.size(); ++i) {
        if (!before(batches[i], batches[i - 1])) continue;
        UiCanvasBatch moving = std::move(batches[i]);
        std::size_t j = i;
        for (; j > 0 && before(moving, batches[j - 1]); --j) batches[j] = std::move(batches[j - 1]);
        batches[j] = std::move(moving);
    }
}

void UiLayout::Run(Canvas& root, UiFrame* frame, UiPartsCache& cache) {
    GameObject& node = root.gameObject();
    if (!node.ActiveInHierarchy()) return;
    const float factor = root.ScaleFactor();
    const Vector2 size = root.RootSize();
    node.transform().SetLocalPosition({0, 0, 0});
    node.transform().SetLocalScale({factor, factor, 1});
    const Mapping map{{0, 0}, {factor, factor}};
    const ScreenRect rect{0, 0, static_cast<float>(Screen::Width()),
                          static_cast<float>(Screen::Height())};
    const UiParts& parts = cache.Of(node);
    if (auto* rt = parts.rect) {
        // The root's authored placement is overwritten. Its pivot is at the bottom-left corner,
        // which the zero minimum passed to Collect depends on.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = {0, 0};
        rt->sizeDelta = size;
        rt->SetWorld(rect, {0, 0}, map.scale);
    }
    if (const auto* group = parts.layout; group && group->Enabled()) group->Arrange(size, cache);
    Walk walk;
    walk.frame = frame;
    walk.cache = &cache;
    walk.canvasScale = factor;
    // Numbering carries on from the batches of root canvases already run, so a sequence stays
    // equal to the batch's index until Sort.
    walk.sequence = frame ? static_cast<int>(frame->batches.size()) : 0;
    Collect(node, parts, map, rect, {0, 0}, size, Inherited{}, walk);
}

void UiLayout::Rebuild(RectTransform& rect) {
    GameObject* o = &rect.gameObject();
    Canvas* root = nullptr;
    // Keeps climbing after a match, so the topmost canvas wins over nested ones.
    for (; o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>()) root = c;
    // A temporary cache leaves the frame's own cache and its order of questions undisturbed.
    UiPartsCache cache;
    if (root) Run(*root, nullptr, cache);
}

float UiLayout::PreferredHeight(const GameObject& object, const Vector2& parentSize,
                                UiPartsCache& cache) {
    const UiParts& parts = cache.Of(object);
    if (const auto* group = parts.layout; group && group->Enabled() && group->fitHeight)
        return group->ContentHeight({parentSize.x, 0}, cache);
    // The same height formula as in Visit; with equal anchors it is sizeDelta.y alone.
    if (const auto* rt = parts.rect)
        return (rt->anchorMax.y - rt->anchorMin.y) * parentSize.y + rt->sizeDelta.y;
    return 0;
}

// The returned reference survives later calls, since unordered_map doesn't move its elements when
// it grows, and Visit relies on that while it recurses. It ends when Sweep erases the entry.
const UiParts& UiPartsCache::Of(const GameObject& object) {
    // The pass asks in the same order every frame: the entry asked for at
    // this point last frame is most likely the one, and costs no hashing.
    Entry* e = nullptr;
    if (asked < order.size() && order[asked].first == &object) {
        e = order[asked].second;
    } else {
        auto [it, added] = entries.try_emplace(&object);
        e = &it->second;
        if (added) e->fresh = true;
        if (asked < order.size())
            order[asked] = {&object, e};
        else
            order.emplace_back(&object, e);
    }
    ++asked;
    e->used = true;
    const std::size_t n = object.ComponentCount();
    bool same = !e->fresh && e->ids.size() == n;
    // The ids alone tell: a component leaves its object's list in the step
    // that destroys it, and a destroyed object leaves its parent, so what the
    // pass meets stays alive (asking would cost a cache miss per component).
    // One listed dead at the scan is stored as 0 and keeps failing this.
    for (std::size_t i = 0; same && i < n; ++i)
        same = object.ComponentAt(i)->InstanceId() == e->ids[i];
    if (same) return e->parts;
    e->fresh = false;
    e->parts = {};
    e->ids.clear();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = object.ComponentAt(i);
        // A destroyed tree that its creator still holds lists dead ones.
        e->ids.push_back(c->IsAlive() ? c->InstanceId() : 0);
        if (!c->IsAlive()) continue;
        // The first component of each single kind counts and later ones are passed over, while
        // graphics are all kept, in component order.
        if (auto* rt = dynamic_cast<RectTransform*>(c); rt && !e->parts.rect)
            e->parts.rect = rt;
        else if (auto* g = dynamic_cast<Graphic*>(c))
            e->parts.graphics.push_back(g);
        else if (auto* cv = dynamic_cast<Canvas*>(c); cv && !e->parts.canvas)
            e->parts.canvas = cv;
        else if (auto* cg = dynamic_cast<CanvasGroup*>(c); cg && !e->parts.group)
            e->parts.group = cg;
        else if (auto* m = dynamic_cast<RectMask*>(c); m && !e->parts.mask)
            e->parts.mask = m;
        else if (auto* l = dynamic_cast<VerticalLayoutGroup*>(c); l && !e->parts.layout)
            e->parts.layout = l;
    }
    return e->parts;
}

// Not to be called during a pass: it erases entries whose parts could still be in use.
void UiPartsCache::Sweep() {
    for (auto it = entries.begin(); it != entries.end();) {
        if (!it->second.used) {
            it = entries.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
    // Only what was asked for since the last sweep is still there; an object
    // forgotten now may come back at the same address as another one.
    order.resize(std::min(order.size(), asked));
    asked = 0;
}

}  // namespace Platform
