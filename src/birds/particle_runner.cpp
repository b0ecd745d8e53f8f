// ParticleRunner: the first free effect of a pool, moved to the spot and switched on.
#include "birds/particle_runner.h"

#include "birds/pool.h"
#include "platform/core/game_object.h"

ParticleRunner* ParticleRunner::Instanse = nullptr;

void ParticleRunner::Awake() { Instanse = this; }

void ParticleRunner::OnDestroy() {
    if (Instanse == this) Instanse = nullptr;
}

void ParticleRunner::Play(engine::GameObject* effects, const engine::Vector3& position) {
    engine::GameObject* effect = pool::FirstFree(effects);
    if (!effect) return;
    effect->transform().SetPosition(position);
    effect->SetActive(true);
}

void ParticleRunner::RunFeatherParticle(const engine::Vector3& position) { Play(AllFeatherParent, position); }

void ParticleRunner::RunExplosionParticle(const engine::Vector3& position) { Play(AllExplosions, position); }
