// The physics world of the running engine: the enabled colliders and bodies, stepped in the
// engine's fixed steps. Each step moves the non-kinematic bodies, then reports the trigger
// overlaps that began in it. A sort and sweep along x finds the pairs near enough to test, so
// thousands of colliders stay cheap; fast bodies are tested along their whole step so that they
// cannot pass through a thin volume between two steps.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

namespace engine {

class Rigidbody;

class PhysicsWorld final : public EngineSystem {
public:
    using Pair = std::pair<const Collider*, const Collider*>;

    PhysicsWorld() = default;

    // Colliders and bodies register while they are enabled on an active object.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);

    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                 std::uint32_t layerMask, RaycastHit& hit) const;

    const Vector3& gravity() const { return gravity_; }
    void SetGravity(const Vector3& g) { gravity_ = g; }

    std::size_t colliderCount() const { return colliders_.size(); }
    std::size_t bodyCount() const { return bodies_.size(); }
    // Pairs that overlapped at the last step, trigger pairs only.
    std::size_t touchingPairCount() const { return touching_.size(); }

    void OnFrameBegin() override;
    void OnFixedStep(float dt) override;
    void OnRender() override;

private:
    void SyncBodies();
    Vector3 StepMotion(const Collider& collider) const;
    bool WasTouching(const Pair& pair) const;
    void IndexBodies();
    void FindTouchingPairs();
    static void Deliver(Collider& receiverSide, Collider& other);

    std::vector<Collider*> colliders_;  // in the order they were enabled
    std::vector<Rigidbody*> bodies_;
    std::vector<Pair> touching_;        // sorted, for lookup
    std::vector<Pair> nowTouching_;     // reused each step
    std::vector<std::pair<Collider*, Collider*>> entered_;
    std::vector<WorldShape> shapes_;
    std::vector<Vector3> motions_;
    std::vector<float> reaches_;  // bounding radius plus the step's move
    std::vector<char> triggers_;   // the colliders' isTrigger at the step's start
    std::vector<const GameObject*> objects_;
    // Reused each step: bodies by object, the colliders' reach along the sweep's axis with
    // their place across it, and the overlapping pairs found (first index, second index).
    struct Span {
        float low = 0.0f;
        float high = 0.0f;
        float across1 = 0.0f;
        float across2 = 0.0f;
        float reach = 0.0f;
        std::int32_t band = 0;
        std::uint32_t index = 0;
    };
    std::vector<std::pair<const GameObject*, size_t>> bodyIndex_;
    std::vector<Span> spans_;
    std::vector<std::uint32_t> unbounded_;
    std::vector<std::uint64_t> hits_;
    std::vector<std::uint32_t> triggerIndex_;  // the triggers among the colliders, in order
    std::vector<float> columns_;  // the centres' x, y and z and the reaches, each with room to read four
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
};

}  // namespace engine
