/*
 * Stacks child rectangles in a column by rewriting their anchors, sizes and positions. Measuring
 * and placing walk the children with the same filter (active, with a RectTransform) and the same
 * preferred heights, so the two have to change together or the alignment drifts.
 */
#include "platform/ui/VerticalLayoutGroup.hpp"

#include "platform/scene/GameObject.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiLayout.hpp"

namespace Platform {

void VerticalLayoutGroup::Read(FieldReader& fields) {
    std::vector<float> pad;
    if (fields.Field("padding", pad)) {
        if (pad.size() != 4) fields.Fail("padding", "expected [left, right, top, bottom]");
        padding = {pad[0], pad[1], pad[2], pad[3]};
    }
    fields.Field("spacing", spacing);
    fields.Enum("childAlignment", childAlignment,
                {{"Upper", VerticalAlignment::Upper},
                 {"Middle", VerticalAlignment::Middle},
                 {"Lower", VerticalAlignment::Lower}});
    fields.Field("childControlWidth", childControlWidth);
    fields.Field("fitHeight", fitHeight);
}

float VerticalLayoutGroup::ContentHeight() const {
    UiPartsCache cache;
    const auto* rt = GetComponent<RectTransform>();
    return ContentHeight(rt ? rt->Size() : Vector2(0, 0), cache);
}

float VerticalLayoutGroup::ContentHeight(const Vector2& size, UiPartsCache& cache) const {
    float height = padding.z + padding.w;
    int count = 0;
    const GameObject& self = gameObject();
    for (std::size_t i = 0; i < self.ChildCount(); ++i) {
        GameObject* child = self.Child(i);
        if (!child->ActiveSelf() || !cache.Of(*child).rect) continue;
        height += UiLayout::PreferredHeight(*child, size, cache);
        ++count;
    }
    // Gaps lie only between children: three of them with spacing 10 add 20, one or none adds 0.
    return height + (count > 1 ? spacing * static_cast<float>(count - 1) : 0);
}

void VerticalLayoutGroup::Arrange(const Vector2& size, UiPartsCache& cache) const {
    const GameObject& self = gameObject();
    const float content = ContentHeight(size, cache);
    float cursor = padding.z;  // down from the top edge
    if (childAlignment == VerticalAlignment::Middle) cursor += (size.y - content) * 0.5f;
    // Content taller than the group makes this negative: size 100 and content 140 start the stack
    // 40 above the top edge.
    if (childAlignment == VerticalAlignment::Lower) cursor += size.y - content;
    for (std::size_t i = 0; i < self.ChildCount(); ++i) {
        GameObject* child = self.Child(i);
        RectTransform* rt = cache.Of(*child).rect;
        if (!child->ActiveSelf() || !rt) continue;
        const float h = UiLayout::PreferredHeight(*child, size, cache);
        rt->anchorMin.y = rt->anchorMax.y = 1;
        rt->sizeDelta.y = h;
        // Measured from the parent's top edge to the pivot: cursor 10, height 40 and pivot 0.5
        // give -30, which puts the child's top at -10.
        rt->anchoredPosition.y = -cursor - (1 - rt->pivot.y) * h;
        if (childControlWidth) {
            rt->anchorMin.x = 0;
            rt->anchorMax.x = 1;
            // With the anchors stretched, sizeDelta is the difference from the parent's width.
            // Padding 10 and 20 with pivot 0.5 give -30 and a position of -5, so the left edge
            // lands at 10.
            rt->sizeDelta.x = -(padding.x + padding.y);
            rt->anchoredPosition.x = padding.x + rt->sizeDelta.x * rt->pivot.x;
        }
        cursor += h + spacing;
    }
}

}  // namespace Platform
