// An axis-aligned rectangle on the screen (the UI, a camera's viewport): origin at the top-left,
// x to the right, y downwards.
#pragma once

#include "platform/math/vector.h"

namespace engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 min() const { return {x, y}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges on the left and top belong to the rectangle, those on the right and bottom do not,
    // so two rectangles that touch never both contain a point.
    bool Contains(const Vector2& p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
    Rect Scaled(float factor) const { return {x * factor, y * factor, width * factor, height * factor}; }
};

}  // namespace engine
