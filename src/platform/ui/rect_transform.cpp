// Rect layout: anchors, pivot and size within the parent, lists, and the canvas's scale.
#include "platform/ui/rect_transform.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout_group.h"
#include "platform/core/screen.h"
#include "platform/ui/text.h"

namespace engine {

// Computes an element's rectangle by walking up to its root canvas and then placing each level
// inside the one above. At each step either the parent's enabled list supplies the slot, or the
// anchors, pivot and size do, followed by the element's own scale. Results stay in reference
// pixels until screenRect applies the canvas factor. Nothing is cached, so each rect() call
// repeats the walk.
Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    // Does not stop at the first hit: with nested canvases the outermost one wins.
    for (const Transform* t = &transform(); t; t = t->parent()) {
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) found = c;
    }
    return found;
}

Rect RectTransform::LocalRectIn(const Rect& parentRect) const {
    const Vector2 parentMin = parentRect.min();
    const Vector2 parentSize = parentRect.size();
    const Vector2 anchorLow = parentMin + anchorMin * parentSize;
    const Vector2 anchorHigh = parentMin + anchorMax * parentSize;
    const Vector2 size = (anchorHigh - anchorLow) + sizeDelta;
    // The pivot picks a point between the anchors and also the point of the element placed there.
    // In a 200x100 parent at the origin, centred anchors and pivot, offset (10,0) and size 100x40
    // put the pivot at (110,50) and the corner at (60,30).
    const Vector2 reference = anchorLow + (anchorHigh - anchorLow) * pivot;
    const Vector2 pivotPoint = reference + anchoredPosition;
    const Vector2 low = pivotPoint - pivot * size;
    return {low.x, low.y, size.x, size.y};
}

Rect RectTransform::rect() const {
    const GameObject& self = gameObject();
    const Transform* parentTransform = transform().parent();
    // A canvas below an object with a RectTransform is not treated as a root and is laid out like
    // other elements.
    if (self.GetComponent<Canvas>() && (!parentTransform || !parentTransform->gameObject().GetComponent<RectTransform>())) {
        // A root canvas is the screen.
        return self.GetComponent<Canvas>()->rect();
    }
    if (parentTransform) {
        const GameObject& parent = parentTransform->gameObject();
        const RectTransform* parentRect = parent.GetComponent<RectTransform>();
        Rect container;
        if (parentRect) {
            // Recurses up the tree. The parent's rectangle already includes its scale, but a
            // child's sizeDelta is added unscaled.
            container = parentRect->rect();
        } else if (const Canvas* canvas = rootCanvas()) {
            container = canvas->rect();
        } else {
            container = {0.0f, 0.0f, static_cast<float>(Screen::kDefaultWidth),
                         static_cast<float>(Screen::kDefaultHeight)};
        }
        return PlacedIn(parent, container);
    }
    return Scaled(LocalRectIn({0.0f, 0.0f, static_cast<float>(Screen::kDefaultWidth),
                               static_cast<float>(Screen::kDefaultHeight)}));
}

// Gives the same result as rect() without the climb, provided the element has a parent and
// parentRect is that parent's current rect().
Rect RectTransform::rectInParent(const Rect& parentRect) const {
    return PlacedIn(transform().parent()->gameObject(), parentRect);
}

Rect RectTransform::PlacedIn(const GameObject& parent, const Rect& container) const {
    const VerticalLayoutGroup* list = parent.GetComponent<VerticalLayoutGroup>();
    // A list's slot already holds the child's scaled height.
    if (list && list->enabled()) return list->SlotFor(*this, container);
    return Scaled(LocalRectIn(container));
}

Rect RectTransform::Scaled(const Rect& local) const {
    // The object's scale shrinks or grows the element about its pivot.
    const Vector3 scale = transform().localScale();
    // Keeps the pivot point fixed: x 60, width 100, pivot 0.5 and scale 0.5 hold the point at 110
    // and give x 85, width 50.
    const Vector2 pivotPoint{local.x + pivot.x * local.width, local.y + pivot.y * local.height};
    const Vector2 size{local.width * scale.x, local.height * scale.y};
    return {pivotPoint.x - pivot.x * size.x, pivotPoint.y - pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::screenRect() const {
    const Canvas* canvas = rootCanvas();
    return rect().Scaled(canvas ? canvas->scaleFactor() : 1.0f);
}

float RectTransform::preferredHeight() const {
    if (sizeDelta.y > 0.0f || anchorMin.y != anchorMax.y) return sizeDelta.y;
    if (const Text* text = gameObject().GetComponent<Text>()) return text->preferredHeight();
    return 0.0f;
}

float RectTransform::preferredHeight(float width) const {
    // A text is measured only when the vertical anchors meet and sizeDelta.y is not positive;
    // otherwise sizeDelta.y is returned as it stands.
    if (sizeDelta.y > 0.0f || anchorMin.y != anchorMax.y) return sizeDelta.y;
    if (const Text* text = gameObject().GetComponent<Text>()) return text->preferredHeight(width);
    return 0.0f;
}

void RectTransform::Stretch(float left, float top, float right, float bottom) {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    pivot = {0.5f, 0.5f};
    // The margins become a negative size and a shift of the centre. In a 200 wide parent, left 10
    // and right 30 give width 160 and shift -10, so the element runs from 10 to 170.
    sizeDelta = {-(left + right), -(top + bottom)};
    anchoredPosition = {(left - right) * 0.5f, (top - bottom) * 0.5f};
}

void RectTransform::Place(const Vector2& anchor, const Vector2& offset, const Vector2& size) {
    anchorMin = anchor;
    anchorMax = anchor;
    // Sharing one value for anchor and pivot lines up matching points: anchor (1,1) with no offset
    // puts the element's bottom-right corner on the parent's.
    pivot = anchor;
    anchoredPosition = offset;
    sizeDelta = size;
}

RectTransform& RectOf(GameObject& object) {
    if (RectTransform* existing = object.GetComponent<RectTransform>()) return *existing;
    return object.AddComponent<RectTransform>();
}

}  // namespace engine
