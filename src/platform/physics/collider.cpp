// Colliders: their world volumes, and their registration with the physics world while enabled.
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace engine {

// Turns a collider's local centre and size into a world volume and keeps the result until its
// inputs change. Enabling registers the collider with the physics world, which then reads the
// volume through worldShape in its steps and ray casts. The sphere and box classes supply only the
// computation and the size that is compared.
int Collider::layer() const { return gameObject().layer(); }

Rigidbody* Collider::attachedRigidbody() const { return GetComponent<Rigidbody>(); }

void Collider::OnEnable() { gameObject().scene().engine().System<PhysicsWorld>().Add(*this); }

void Collider::OnDisable() {
    // The world may be absent at this point, and then there is no registration to undo.
    if (PhysicsWorld* world = gameObject().scene().engine().FindSystem<PhysicsWorld>()) world->Remove(*this);
}

namespace {

// Bit for bit, so that a value changed only in its sign of zero (or a NaN) counts as changed.
bool Same(const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof(Vector3)) == 0; }

}  // namespace

// The reference is to the kept shape, so a later call that recomputes overwrites what the caller
// sees; copy it to hold on to one moment.
const WorldShape& Collider::worldShape() const {
    const std::uint64_t stamp = transform().placementStamp();
    const Vector3 size = ownSize();
    if (!keptValid_ || stamp != keptStamp_ || !Same(center, keptCenter_) || !Same(size, keptSize_)) {
        kept_ = ComputeWorldShape();
        keptStamp_ = stamp;
        keptCenter_ = center;
        keptSize_ = size;
        keptValid_ = true;
    }
    return kept_;
}

WorldShape SphereCollider::ComputeWorldShape() const {
    const Placement t = transform().placement();
    const Vector3 scale = glm::abs(t.scale);
    WorldShape s;
    s.kind = ColliderShape::Sphere;
    // Scale, then rotation, then translation. The scale keeps its sign here, so a negative axis
    // mirrors the centre offset.
    s.center = t.position + t.rotation * (t.scale * center);
    s.rotation = t.rotation;
    // Radius 0.5 under scale (1, -3, 2) gives 0.5 * 3 = 1.5.
    s.radius = std::abs(radius) * std::max({scale.x, scale.y, scale.z});
    return s;
}

WorldShape BoxCollider::ComputeWorldShape() const {
    const Placement t = transform().placement();
    WorldShape s;
    s.kind = ColliderShape::Box;
    s.center = t.position + t.rotation * (t.scale * center);
    s.rotation = t.rotation;
    // Size (2, 1, 1) under scale (-3, 1, 1) gives half extents (3, 0.5, 0.5).
    s.halfExtents = glm::abs(size * t.scale) * 0.5f;
    return s;
}

}  // namespace engine
