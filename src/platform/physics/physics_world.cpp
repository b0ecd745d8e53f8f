// The physics world: bodies move, then trigger overlaps that began in the step are reported to
// both objects. Ray casts read the colliders where they stand at the moment of the cast.
#include "platform/physics/physics_world.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shape_tests.h"

namespace engine {
namespace {

PhysicsWorld::Pair Ordered(const Collider* a, const Collider* b) { return a < b ? std::pair(a, b) : std::pair(b, a); }

bool Live(const Collider& c) { return c.isActiveAndEnabled() && !c.gameObject().IsBeingDestroyed(); }

}  // namespace

void PhysicsWorld::Add(Collider& collider) {
    if (std::find(colliders_.begin(), colliders_.end(), &collider) == colliders_.end()) {
        colliders_.push_back(&collider);
    }
}

void PhysicsWorld::Remove(Collider& collider) {
    std::erase(colliders_, &collider);
    // Forgetting its overlaps makes a collider enabled again inside a volume enter it anew.
    std::erase_if(touching_, [&collider](const Pair& p) { return p.first == &collider || p.second == &collider; });
}

void PhysicsWorld::Add(Rigidbody& body) {
    if (std::find(bodies_.begin(), bodies_.end(), &body) == bodies_.end()) bodies_.push_back(&body);
}

void PhysicsWorld::Remove(Rigidbody& body) { std::erase(bodies_, &body); }

void PhysicsWorld::SyncBodies() {
    for (Rigidbody* body : bodies_) body->SyncWithTransform();
}

void PhysicsWorld::OnFrameBegin() { SyncBodies(); }

void PhysicsWorld::OnRender() { SyncBodies(); }

Vector3 PhysicsWorld::StepMotion(const Collider& collider) const {
    // The few registered bodies are searched rather than the object's components.
    for (const Rigidbody* body : bodies_) {
        if (&body->gameObject() != &collider.gameObject()) continue;
        if (body->isKinematic()) return vec::zero;
        return body->position() - body->stepStart();
    }
    return vec::zero;
}

bool PhysicsWorld::WasTouching(const Pair& pair) const {
    return std::binary_search(touching_.begin(), touching_.end(), pair);
}

void PhysicsWorld::OnFixedStep(float dt) {
    for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->Integrate(dt, gravity_);

    const size_t n = colliders_.size();
    shapes_.resize(n);
    motions_.resize(n);
    reaches_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        shapes_[i] = colliders_[i]->ComputeWorldShape();
        motions_[i] = StepMotion(*colliders_[i]);
        reaches_[i] = shapes::BoundingRadius(shapes_[i]) + vec::Magnitude(motions_[i]);
    }

    nowTouching_.clear();
    entered_.clear();
    for (size_t i = 0; i < n; ++i) {
        Collider* a = colliders_[i];
        for (size_t j = i + 1; j < n; ++j) {
            Collider* b = colliders_[j];
            if (!a->isTrigger && !b->isTrigger) continue;
            if (&a->gameObject() == &b->gameObject()) continue;
            // Far apart, even counting this step's moves: no need for the exact test.
            const float reach = reaches_[i] + reaches_[j];
            if (vec::SqrMagnitude(shapes_[i].center - shapes_[j].center) > reach * reach) continue;
            if (!shapes::SweptOverlap(shapes_[i], motions_[i] - motions_[j], shapes_[j])) continue;
            const Pair pair = Ordered(a, b);
            nowTouching_.push_back(pair);
            if (!WasTouching(pair)) entered_.emplace_back(a, b);
        }
    }
    std::sort(nowTouching_.begin(), nowTouching_.end());
    touching_.swap(nowTouching_);

    // Handlers may deactivate objects or disable colliders: each side hears of an entry only
    // while it is still live. Objects are freed at the end of the frame, never during a step.
    for (size_t k = 0; k < entered_.size(); ++k) {
        auto [a, b] = entered_[k];
        if (!Live(*a) || !Live(*b)) continue;
        Deliver(*a, *b);
        if (Live(*b)) Deliver(*b, *a);
    }
    entered_.clear();
}

void PhysicsWorld::Deliver(Collider& receiverSide, Collider& other) {
    GameObject& object = receiverSide.gameObject();
    const auto& components = object.components();
    // By index: a handler may attach components to its own object.
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!c->isActiveAndEnabled()) continue;
        c->OnTriggerEnter(other);
        if (!object.activeInHierarchy()) return;
    }
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                           std::uint32_t layerMask, RaycastHit& hit) const {
    const Vector3 dir = vec::Normalized(direction);
    if (vec::SqrMagnitude(dir) == 0.0f || !(maxDistance >= 0.0f)) return false;
    bool found = false;
    float best = maxDistance;
    for (Collider* c : colliders_) {
        if (!LayerMask::Contains(layerMask, c->layer()) || !Live(*c)) continue;
        const auto result = shapes::Ray(c->ComputeWorldShape(), origin, dir, best);
        if (!result || (found && result->distance >= best)) continue;
        found = true;
        best = result->distance;
        hit.collider = c;
        hit.distance = result->distance;
        hit.normal = result->normal;
        hit.point = origin + dir * result->distance;
    }
    return found;
}

}  // namespace engine
