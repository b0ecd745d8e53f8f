// FieldLook: the outline of an account form's input field, drawn in the focus colour while the
// field has the keyboard so the player sees where typing goes.
#pragma once

#include "platform/core/component.h"
#include "platform/math/color.h"

namespace engine {
class Image;
class InputField;
}  // namespace engine

class FieldLook : public engine::Component {
public:
    engine::InputField* field = nullptr;
    engine::Image* outline = nullptr;
    engine::Color resting{0.55f, 0.45f, 0.32f, 1.0f};
    engine::Color focused{0.16f, 0.45f, 0.92f, 1.0f};

    void Update() override;
};
