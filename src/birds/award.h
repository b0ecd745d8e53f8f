// Award: a falling, spinning award box. A stone (or a shot) collects it: 5 more seconds, 5 more
// points, or an explosion around it. A box is collected once; afterwards it stays inactive.
#pragma once

#include "level/level_definition.h"
#include "platform/core/component.h"

namespace engine {
class Transform;
}

class Award : public engine::Behaviour<Award> {
public:
    static constexpr float kFallSpeed = 3.0f;    // units per second along its own down axis
    static constexpr float kSpinSpeed = 15.0f;   // degrees per second about its own up axis
    static constexpr int kExtraSeconds = 5;
    static constexpr int kCollectSound = 4;
    static constexpr int kExplosionSound = 1;

    AwardBoxType myType = AwardBoxType::time;
    engine::Transform* thisTransform = nullptr;

    void OnCloned(const engine::CloneMap& map) override;
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Gives the box's reward and removes the box.
    void DestroyAward();

private:
    static void AddExtraSeconds();
};
