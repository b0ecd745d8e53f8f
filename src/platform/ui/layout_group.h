// VerticalLayoutGroup: a container that stacks its active children as a list, top to bottom,
// each as wide as the container (less the padding) and as high as it prefers.
#pragma once

#include "platform/core/component.h"
#include "platform/math/rect.h"

namespace engine {

class RectTransform;

class VerticalLayoutGroup : public Component {
public:
    float paddingLeft = 0.0f;
    float paddingRight = 0.0f;
    float paddingTop = 0.0f;
    float paddingBottom = 0.0f;
    float spacing = 0.0f;
    // Moves the whole list upwards (a scrolled list), in reference pixels.
    float scrollOffset = 0.0f;

    // Where the list puts one of its children, given the container's rectangle.
    Rect SlotFor(const RectTransform& child, const Rect& containerRect) const;
    // The height the list's active children take, padding included.
    float ContentHeight() const;

    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<VerticalLayoutGroup>(*this);
    }
};

}  // namespace engine
