// CamGyro: turns the game camera with the gyroscope's attitude alone, under a parent node
// "CamParent" that it creates, and keeps a map marker level and turned to the camera's heading.
#pragma once

#include "platform/core/component.h"
#include "platform/math/vector.h"

namespace engine {
class GameObject;
class Transform;
}

class CamGyro : public engine::Component {
public:
    engine::Transform* thisTransform = nullptr;
    engine::Quaternion rotFix{1.0f, 0.0f, 0.0f, 0.0f};
    engine::GameObject* MyMapSigne = nullptr;

    void Start() override;
    void Update() override;
};
