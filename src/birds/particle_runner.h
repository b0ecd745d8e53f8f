// ParticleRunner: plays feather bursts and explosions from the effect pools of the level scene.
// When every member of a pool is playing, the request is skipped.
#pragma once

#include "platform/core/component.h"
#include "platform/math/vector.h"

namespace engine {
class GameObject;
}

class ParticleRunner : public engine::Component {
public:
    static ParticleRunner* Instanse;

    engine::GameObject* AllFeatherParent = nullptr;
    engine::GameObject* AllExplosions = nullptr;

    void Awake() override;
    void OnDestroy() override;

    void RunFeatherParticle(const engine::Vector3& position);
    void RunExplosionParticle(const engine::Vector3& position);

private:
    static void Play(engine::GameObject* pool, const engine::Vector3& position);
};
