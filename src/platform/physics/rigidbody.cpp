// Physics bodies: forces, gravity, the kinematic switch and the body's hold on its position.
#include "platform/physics/rigidbody.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics_world.h"

namespace engine {
namespace {

// Below this, a difference in position is rounding from composing the parents, not a move.
constexpr float kMoveEpsilonSq = 1e-10f;

}  // namespace

Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other), mass(other.mass), useGravity(other.useGravity), drag(other.drag),
      isKinematic_(other.isKinematic_) {}

void Rigidbody::SetKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    velocity_ = vec::zero;
    pendingAcceleration_ = vec::zero;
    pendingVelocityChange_ = vec::zero;
    // A body let go takes over from where its transform holds it now.
    if (!kinematic) tracking_ = false;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic_) return;
    const float inverseMass = mass > 0.0f ? 1.0f / mass : 0.0f;
    switch (mode) {
        case ForceMode::Force: pendingAcceleration_ += force * inverseMass; break;
        case ForceMode::Acceleration: pendingAcceleration_ += force; break;
        case ForceMode::Impulse: pendingVelocityChange_ += force * inverseMass; break;
        case ForceMode::VelocityChange: pendingVelocityChange_ += force; break;
    }
}

Vector3 Rigidbody::position() const {
    if (isKinematic_ || !tracking_) return transform().position();
    return ownPosition_;
}

void Rigidbody::MovePosition(const Vector3& worldPosition) {
    transform().SetPosition(worldPosition);
    ownPosition_ = worldPosition;
    lastLocalPosition_ = transform().localPosition();
    tracking_ = true;
}

void Rigidbody::OnEnable() {
    velocity_ = vec::zero;
    pendingAcceleration_ = vec::zero;
    pendingVelocityChange_ = vec::zero;
    tracking_ = false;
    gameObject().scene().engine().System<PhysicsWorld>().Add(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* world = gameObject().scene().engine().FindSystem<PhysicsWorld>()) world->Remove(*this);
}

void Rigidbody::Track() {
    ownPosition_ = transform().position();
    lastLocalPosition_ = transform().localPosition();
    tracking_ = true;
}

void Rigidbody::SyncWithTransform() {
    if (isKinematic_) return;
    if (!tracking_) {
        Track();
        return;
    }
    Transform& t = transform();
    if (vec::SqrMagnitude(t.localPosition() - lastLocalPosition_) > kMoveEpsilonSq) {
        // Code placed the object (or re-parented it): the body goes where it was put.
        Track();
        return;
    }
    if (vec::SqrMagnitude(t.position() - ownPosition_) > kMoveEpsilonSq) {
        // Only the parent moved: the body stays where the simulation left it.
        t.SetPosition(ownPosition_);
    }
    lastLocalPosition_ = t.localPosition();
}

void Rigidbody::Integrate(float dt, const Vector3& gravity) {
    SyncWithTransform();
    stepStart_ = position();
    if (isKinematic_) return;
    velocity_ += pendingVelocityChange_ + pendingAcceleration_ * dt;
    if (useGravity) velocity_ += gravity * dt;
    pendingAcceleration_ = vec::zero;
    pendingVelocityChange_ = vec::zero;
    if (drag > 0.0f) velocity_ *= 1.0f / (1.0f + drag * dt);
    if (vec::SqrMagnitude(velocity_) == 0.0f) return;
    MovePosition(ownPosition_ + velocity_ * dt);
}

}  // namespace engine
