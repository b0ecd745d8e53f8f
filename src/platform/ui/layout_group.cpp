// The list container's placement of its children.
#include "platform/ui/layout_group.h"

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace engine {

namespace {

// Stacks the active children that have a RectTransform, in sibling order, using each one's
// preferred height times its vertical scale. SlotFor and ContentHeight skip the same children and
// measure at the same padded width, so the total agrees with the slots.
float ChildHeight(const RectTransform& child, float width) {
    return child.preferredHeight(width) * child.transform().localScale().y;
}

}  // namespace

Rect VerticalLayoutGroup::SlotFor(const RectTransform& child, const Rect& containerRect) const {
    const float width = containerRect.width - paddingLeft - paddingRight;
    float y = containerRect.y + paddingTop - scrollOffset;
    for (const Transform* t : transform().children()) {
        const GameObject& object = t->gameObject();
        if (!object.activeSelf()) continue;
        const RectTransform* rect = object.GetComponent<RectTransform>();
        if (!rect) continue;
        // Ends with y at the child's top: padding 10, spacing 5 and earlier heights 20 and 30 give
        // 70. An inactive child is skipped before this test, so its slot falls after the whole
        // list.
        if (rect == &child) break;
        y += ChildHeight(*rect, width) + spacing;
    }
    return {containerRect.x + paddingLeft, y, width, ChildHeight(child, width)};
}

float VerticalLayoutGroup::ContentHeight() const {
    const RectTransform* own = GetComponent<RectTransform>();
    const float width = (own ? own->rect().width : 0.0f) - paddingLeft - paddingRight;
    float height = paddingTop + paddingBottom;
    int count = 0;
    for (const Transform* t : transform().children()) {
        const GameObject& object = t->gameObject();
        if (!object.activeSelf()) continue;
        const RectTransform* rect = object.GetComponent<RectTransform>();
        if (!rect) continue;
        height += ChildHeight(*rect, width);
        ++count;
    }
    // Spacing counts only between children, so one child or none adds nothing.
    if (count > 1) height += spacing * static_cast<float>(count - 1);
    return height;
}

}  // namespace engine
