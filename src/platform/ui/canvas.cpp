// Canvas scaling.
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/core/screen.h"

namespace engine {

float Canvas::scaleFactor() const {
    const float sx = static_cast<float>(Screen::width()) / std::max(1.0f, referenceResolution.x);
    const float sy = static_cast<float>(Screen::height()) / std::max(1.0f, referenceResolution.y);
    // The floor keeps size() and ScreenToCanvas() from dividing by zero when the screen reports no
    // width or height.
    return std::max(1e-4f, std::min(sx, sy));
}

Vector2 Canvas::size() const {
    // With the default reference, a 2400 x 1080 screen scales by min(1.25, 1) = 1, giving a canvas
    // of 2400 x 1080.
    const float scale = scaleFactor();
    return {static_cast<float>(Screen::width()) / scale, static_cast<float>(Screen::height()) / scale};
}

}  // namespace engine
