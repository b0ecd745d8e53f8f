// SeeGull: the seagull. Placed at a random point, it circles endlessly at a constant turn rate.
// The first hit makes it flee, faster, to a far point where it leaves; the second kills it (15
// points). Eagles never hunt seagulls.
#pragma once

#include "kinds/bird_table.h"
#include "platform/core/component.h"
#include "platform/math/vector.h"

namespace engine {
class Transform;
}

class SeeGull : public engine::Behaviour<SeeGull>, public Shootable {
public:
    static constexpr int kHitDamage = 55;
    static constexpr float kCircleFactor = 5.0f;  // degrees per second per unit of speed
    static constexpr float kFleeSpeedFactor = 1.2f;

    engine::Transform* thisTransform = nullptr;
    int health = 0;
    engine::Vector3 RotatePivot{0.0f, 0.0f, 0.0f};
    float speed = 0.0f;

    void OnCloned(const engine::CloneMap& map) override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void SetInfo(float MySpeed, int MyHealth);
    // One hit.
    void Die() override;
    engine::Routine GoAwayEagle();
};
