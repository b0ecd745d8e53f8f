// The list container's placement of its children.
#include "platform/ui/layout_group.h"

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace engine {

namespace {

float ChildHeight(const RectTransform& child) {
    return child.preferredHeight() * child.transform().localScale().y;
}

}  // namespace

Rect VerticalLayoutGroup::SlotFor(const RectTransform& child, const Rect& containerRect) const {
    float y = containerRect.y + paddingTop - scrollOffset;
    for (const Transform* t : transform().children()) {
        const GameObject& object = t->gameObject();
        if (!object.activeSelf()) continue;
        const RectTransform* rect = object.GetComponent<RectTransform>();
        if (!rect) continue;
        if (rect == &child) break;
        y += ChildHeight(*rect) + spacing;
    }
    return {containerRect.x + paddingLeft, y, containerRect.width - paddingLeft - paddingRight,
            ChildHeight(child)};
}

float VerticalLayoutGroup::ContentHeight() const {
    float height = paddingTop + paddingBottom;
    int count = 0;
    for (const Transform* t : transform().children()) {
        const GameObject& object = t->gameObject();
        if (!object.activeSelf()) continue;
        const RectTransform* rect = object.GetComponent<RectTransform>();
        if (!rect) continue;
        height += ChildHeight(*rect);
        ++count;
    }
    if (count > 1) height += spacing * static_cast<float>(count - 1);
    return height;
}

}  // namespace engine
