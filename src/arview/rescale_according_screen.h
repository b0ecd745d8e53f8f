// RescaleAccordingScreen: on its first frame, scales its object by the size of a camera's
// viewport (in fractions of the screen), so a full-screen camera gives (x_factor, y_factor).
#pragma once

#include "platform/core/component.h"

namespace engine {
class Camera;
}

class RescaleAccordingScreen : public engine::Behaviour<RescaleAccordingScreen> {
public:
    engine::Camera* TargetCamera = nullptr;
    float x_factor = 1.0f;
    float y_factor = 1.0f;

    void Start() override;
    void OnCloned(const engine::CloneMap& map) override;
};
