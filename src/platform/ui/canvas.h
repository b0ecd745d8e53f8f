// Canvas: the root of a scene's UI. Its children are laid out in reference pixels of a
// 1920 x 1080 landscape screen; the canvas scales them to the real screen, keeping the whole
// reference area visible (the longer side of a wider or taller screen gets extra room).
#pragma once

#include "platform/core/component.h"
#include "platform/math/vector.h"
#include "platform/math/rect.h"

namespace engine {

class Canvas : public Component {
public:
    Canvas() { MarkAsCanvas(); }
    Canvas(const Canvas&) = default;

    Vector2 referenceResolution{1920.0f, 1080.0f};
    // Canvases with a higher order are drawn over those with a lower one.
    int sortingOrder = 0;

    // Screen pixels per reference pixel.
    float scaleFactor() const;
    // The canvas area in reference pixels (at least the reference resolution in one axis).
    Vector2 size() const;
    Rect rect() const { return {0.0f, 0.0f, size().x, size().y}; }
    Vector2 ScreenToCanvas(const Vector2& screenPoint) const { return screenPoint / scaleFactor(); }
    Vector2 CanvasToScreen(const Vector2& canvasPoint) const { return canvasPoint * scaleFactor(); }

    std::unique_ptr<Component> Clone() const override { return std::make_unique<Canvas>(*this); }
};

}  // namespace engine
