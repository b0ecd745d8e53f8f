// The Physics facade over the running engine's physics world.
#include "platform/physics/physics.h"

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace engine {

// Forwards each call to the physics world of the engine current at that moment, holding no state
// itself. A hit's object is reached through its collider, so ask for it only after a cast has
// succeeded.
GameObject& RaycastHit::gameObject() const { return collider->gameObject(); }

// On a miss the world leaves hit as it was. Direction needn't be unit length, but a zero one never
// hits.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask) {
    return Engine::Current().System<PhysicsWorld>().Raycast(origin, direction, maxDistance, layerMask, hit);
}

std::optional<RaycastHit> Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                           std::uint32_t layerMask) {
    RaycastHit hit;
    // The bool result alone decides; an untouched hit is never handed out.
    if (!Raycast(origin, direction, hit, maxDistance, layerMask)) return std::nullopt;
    return hit;
}

Vector3 Physics::gravity() { return Engine::Current().System<PhysicsWorld>().gravity(); }

void Physics::SetGravity(const Vector3& g) { Engine::Current().System<PhysicsWorld>().SetGravity(g); }

}  // namespace engine
