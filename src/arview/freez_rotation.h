// FreezRotation: keeps its object lying flat with only its heading, whatever its parent does.
#pragma once

#include "platform/core/component.h"

namespace engine {
class Transform;
}

class FreezRotation : public engine::Behaviour<FreezRotation> {
public:
    engine::Transform* thisTransform = nullptr;

    void OnEnable() override;
    void LateUpdate() override;
    void OnCloned(const engine::CloneMap& map) override;
};
