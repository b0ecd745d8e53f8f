// SensitivitySetting: the settings control for the mouse look. A slider shows the stored
// sensitivity and stores each change; its label shows the value.
#pragma once

#include "platform/core/component.h"

namespace engine {
class Slider;
class Text;
}

class SensitivitySetting : public engine::Component {
public:
    engine::Slider* slider = nullptr;
    engine::Text* valueText = nullptr;

    void Start() override;
    // Bound to the slider.
    void OnSliderChanged(float degreesPerPixel);

private:
    void ShowValue(float degreesPerPixel);
};
