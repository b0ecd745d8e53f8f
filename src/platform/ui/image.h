// Image: a named sprite tinted with a colour. Without a sprite it is a plain coloured area.
#pragma once

#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"

namespace engine {

class Image : public Graphic {
public:
    Sprite sprite;

    std::unique_ptr<Component> Clone() const override { return std::make_unique<Image>(*this); }
};

}  // namespace engine
