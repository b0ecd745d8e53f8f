// Graphic: a visible UI element (an image or a text). A graphic that is a pointer target takes
// the pointer presses that land on it, for itself and its parents.
#pragma once

#include "platform/core/component.h"
#include "platform/math/color.h"

namespace engine {

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

protected:
    Graphic() { MarkAsGraphic(); }
    Graphic(const Graphic&) = default;
};

}  // namespace engine
