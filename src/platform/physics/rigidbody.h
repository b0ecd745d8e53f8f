// Physics bodies: a mass that gravity and forces move during the fixed steps.
//
// - A kinematic body is not moved by physics: its object's transform places it, as for any
//   object. Turning a body kinematic drops its velocity and any force not yet applied.
// - A non-kinematic body owns its world position: if its parent moves, the body stays where the
//   simulation put it. Code that sets the object's position itself (or re-parents it) moves the
//   body there; the simulation goes on from the new place.
// - Forces are applied at the next fixed step: Force and Acceleration for the length of that
//   step (Force divided by the mass), Impulse and VelocityChange at once (Impulse divided by the
//   mass). A body whose object is deactivated forgets its velocity and pending forces.
// - Nothing moves while game time stands still (time scale 0): the engine runs no fixed steps.
#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/math/vector.h"

namespace engine {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody final : public Component {
public:
    float mass = 1.0f;
    bool useGravity = true;
    // Linear damping per second: velocity is scaled by 1 / (1 + drag × step) each step.
    float drag = 0.0f;

    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Rigidbody>(*this); }

    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);

    const Vector3& velocity() const { return velocity_; }
    void SetVelocity(const Vector3& v) { velocity_ = v; }

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);

    // The body's world position as the simulation holds it (its transform's position when
    // kinematic).
    Vector3 position() const;
    // Moves a non-kinematic body to a world position; the next step continues from there.
    void MovePosition(const Vector3& worldPosition);

    void OnEnable() override;
    void OnDisable() override;

    // Called by the physics world. Takes code's moves of the transform and undoes the parent's.
    void SyncWithTransform();
    // One fixed step of the simulation.
    void Integrate(float dt, const Vector3& gravity);
    // Where the body stood before the last step's move, for swept trigger tests.
    const Vector3& stepStart() const { return stepStart_; }

private:
    void Track();

    bool isKinematic_ = false;
    Vector3 velocity_{0.0f, 0.0f, 0.0f};
    Vector3 pendingAcceleration_{0.0f, 0.0f, 0.0f};  // force / mass + acceleration, per second
    Vector3 pendingVelocityChange_{0.0f, 0.0f, 0.0f};
    Vector3 ownPosition_{0.0f, 0.0f, 0.0f};
    Vector3 lastLocalPosition_{0.0f, 0.0f, 0.0f};
    Vector3 stepStart_{0.0f, 0.0f, 0.0f};
    bool tracking_ = false;
};

}  // namespace engine
