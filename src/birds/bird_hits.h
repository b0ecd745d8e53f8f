// What a bird reports when it is hit: the kill to the level controller, feathers to the effects.
#pragma once

#include "kinds/bird_table.h"
#include "platform/math/vector.h"

namespace engine {
class Collider;
}

namespace bird_hits {

// Tags of the things whose trigger entry hurts a bird.
bool IsStoneOrExplosion(const engine::Collider& other);
// Announces the kill (Kills::OnEntityKilled); the running level's controller counts it.
void ReportKill(EntityType type);
// A feather burst at the position, when the scene has an effect service.
void Feathers(const engine::Vector3& position);

}  // namespace bird_hits
