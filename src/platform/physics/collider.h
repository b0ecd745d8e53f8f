// Colliders: sphere and box volumes on a scene object, each a trigger or solid.
//
// A collider takes part in physics (ray casts and trigger enter events) only while it is enabled
// and its object is active in the hierarchy; it sits on its object's layer (0-31). Shapes are
// given in the object's local space and follow its world placement and scale: a sphere's radius
// grows with the largest axis of the object's scale, a box's size with each axis.
//
// Trigger enter events: when two colliders of which at least one is a trigger start overlapping
// (during a fixed step), every active, enabled component of each object gets OnTriggerEnter with
// the other collider. A collider enabled while already overlapping counts as starting. There is
// no contact response: solid colliders stop rays and report entering triggers, nothing pushes
// bodies apart.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/component.h"
#include "platform/math/vector.h"

namespace engine {

class Rigidbody;

enum class ColliderShape { Sphere, Box };

// A collider's volume in world space at one moment.
struct WorldShape {
    ColliderShape kind = ColliderShape::Sphere;
    Vector3 center{0.0f, 0.0f, 0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 halfExtents{0.0f, 0.0f, 0.0f};  // box only
    float radius = 0.0f;                     // sphere only
};

class Collider : public Component {
public:
    bool isTrigger = false;
    // Centre of the volume in the object's local space.
    Vector3 center{0.0f, 0.0f, 0.0f};

    virtual ColliderShape shape() const = 0;
    // The volume as it stands now in the world.
    virtual WorldShape ComputeWorldShape() const = 0;
    // The same volume, kept from the last time it was asked for while neither the object's
    // placement (nor a parent's) nor the collider's own size and centre have changed since:
    // equal to ComputeWorldShape() at every moment, computed only once per move.
    const WorldShape& worldShape() const;

    // The object's layer, as the ray casts' masks see it.
    int layer() const;
    // The physics body on the same object, if any.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider() = default;
    Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger), center(other.center) {}
    // The shape's own size as the world shape was computed from it (a sphere's radius, a
    // box's edges).
    virtual Vector3 ownSize() const = 0;

private:
    mutable WorldShape kept_;
    mutable std::uint64_t keptStamp_ = 0;
    mutable Vector3 keptCenter_{0.0f, 0.0f, 0.0f};
    mutable Vector3 keptSize_{0.0f, 0.0f, 0.0f};
    mutable bool keptValid_ = false;
};

class SphereCollider final : public Collider {
public:
    float radius = 0.5f;

    SphereCollider() = default;
    SphereCollider(const SphereCollider&) = default;

    ColliderShape shape() const override { return ColliderShape::Sphere; }
    WorldShape ComputeWorldShape() const override;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<SphereCollider>(*this); }

protected:
    Vector3 ownSize() const override { return Vector3(radius, 0.0f, 0.0f); }
};

class BoxCollider final : public Collider {
public:
    // Full edge lengths in the object's local space.
    Vector3 size{1.0f, 1.0f, 1.0f};

    BoxCollider() = default;
    BoxCollider(const BoxCollider&) = default;

    ColliderShape shape() const override { return ColliderShape::Box; }
    WorldShape ComputeWorldShape() const override;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<BoxCollider>(*this); }

protected:
    Vector3 ownSize() const override { return size; }
};

}  // namespace engine
