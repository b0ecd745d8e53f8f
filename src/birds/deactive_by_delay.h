// DeactiveByDelay: on each pooled effect. Every time the effect is switched on it lives for a
// while and then switches itself off, which returns it to its pool. An effect with a trigger
// volume (the explosion) has it live for the first half second only.
#pragma once

#include "platform/core/component.h"

namespace engine {
class Collider;
}

class DeactiveByDelay : public engine::Behaviour<DeactiveByDelay> {
public:
    static constexpr float kColliderTime = 0.5f;

    engine::Collider* myCollider = nullptr;
    float deativeTime = 1.0f;

    void OnCloned(const engine::CloneMap& map) override;
    void OnEnable() override;

private:
    engine::Routine Lifetime();
};
