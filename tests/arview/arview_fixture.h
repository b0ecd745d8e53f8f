// A scene with a camera for the orientation drivers and display behaviours, and functions to read
// where the camera looks.
#pragma once

#include <cmath>

#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "platform/math/rotation.h"
#include "support/engine_fixture.h"

namespace arview_testing {

struct Look {
    float yaw = 0.0f;    // degrees right of +z
    float pitch = 0.0f;  // degrees above the horizon
};

inline Look LookOf(const engine::Vector3& forward) {
    const engine::Vector3 f = engine::vec::Normalized(forward);
    return {engine::rot::WrapDegrees(glm::degrees(std::atan2(f.x, f.z))), glm::degrees(std::asin(f.y))};
}

// The smallest difference between two headings.
inline float HeadingGap(float a, float b) {
    const float d = std::fmod(std::abs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

class ArScene {
public:
    ArScene() {
        harness.engine().RegisterScene("Main", [](engine::Scene&) {});
        harness.engine().LoadScene("Main");
        camera = &scene().CreateObject("Main Camera");
        camera->SetTag(engine::Camera::kMainTag);
        camera->AddComponent<engine::Camera>();
    }

    engine::Scene& scene() { return *harness.engine().activeScene(); }

    testing_support::EngineHarness harness;
    engine::GameObject* camera = nullptr;
};

}  // namespace arview_testing
