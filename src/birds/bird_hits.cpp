// Reports of hit birds to whoever counts kills and the effect service.
#include "birds/bird_hits.h"

#include "birds/particle_runner.h"
#include "kinds/kills.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"

namespace bird_hits {

bool IsStoneOrExplosion(const engine::Collider& other) {
    const engine::GameObject& object = other.gameObject();
    return object.CompareTag("stone") || object.CompareTag("Explosion");
}

void ReportKill(EntityType type) {
    Kills::OnEntityKilled.Raise(type);
}

void Feathers(const engine::Vector3& position) {
    if (ParticleRunner::Instanse) ParticleRunner::Instanse->RunFeatherParticle(position);
}

}  // namespace bird_hits
