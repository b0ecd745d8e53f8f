// RectTransform: where a UI element sits inside its parent's rectangle, in reference pixels.
//
// Coordinates run from the parent's top-left corner, x to the right and y downwards. The
// anchors are fractions of the parent's rectangle (0,0 top-left, 1,1 bottom-right); the element's
// pivot sits at the anchors' reference point plus anchoredPosition; its size is the anchors'
// spread plus sizeDelta. The object's local scale scales the element about its pivot. A parent
// with a list layout places its children itself.
#pragma once

#include "platform/core/component.h"
#include "platform/math/vector.h"
#include "platform/math/rect.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f, 0.0f};
    Vector2 sizeDelta{100.0f, 100.0f};

    // The element's rectangle in its canvas's reference pixels.
    Rect rect() const;
    // The same, given the rect() of the parent, for an element whose parent has a RectTransform:
    // a walk down the tree composes each rectangle once.
    Rect rectInParent(const Rect& parentRect) const;
    // The same on the screen, in pixels.
    Rect screenRect() const;
    // The canvas at the root of this element's tree, or nullptr.
    Canvas* rootCanvas() const;
    // The height a list gives this element: its own height, or for an element sized by its
    // parent (zero height) the height of its text lines.
    float preferredHeight() const;
    // The same for an area `width` wide (a word-wrapped text takes more lines when narrower).
    float preferredHeight(float width) const;

    // Layout shortcuts.
    // Fills the parent, inset by the given margins.
    void Stretch(float left = 0.0f, float top = 0.0f, float right = 0.0f, float bottom = 0.0f);
    // A fixed size placed with its pivot at a fraction of the parent (0.5,0.5 the centre) plus
    // an offset.
    void Place(const Vector2& anchor, const Vector2& offset, const Vector2& size);

    std::unique_ptr<Component> Clone() const override { return std::make_unique<RectTransform>(*this); }

private:
    Rect LocalRectIn(const Rect& parentRect) const;
    Rect PlacedIn(const GameObject& parent, const Rect& container) const;
    Rect Scaled(const Rect& local) const;
};

// The RectTransform of an object, added when it has none.
RectTransform& RectOf(GameObject& object);

}  // namespace engine
