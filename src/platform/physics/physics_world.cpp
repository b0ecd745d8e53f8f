// The physics world: bodies move, then trigger overlaps that began in the step are reported to
// both objects. Ray casts read the colliders where they stand at the moment of the cast.
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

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
    // The first registered body of the collider's object, as the registration order has it.
    const GameObject* object = &collider.gameObject();
    const auto it = std::lower_bound(bodyIndex_.begin(), bodyIndex_.end(), std::pair(object, size_t{0}));
    if (it == bodyIndex_.end() || it->first != object) return vec::zero;
    const Rigidbody* body = bodies_[it->second];
    if (body->isKinematic()) return vec::zero;
    return body->position() - body->stepStart();
}

bool PhysicsWorld::WasTouching(const Pair& pair) const {
    return std::binary_search(touching_.begin(), touching_.end(), pair);
}

void PhysicsWorld::IndexBodies() {
    bodyIndex_.clear();
    for (size_t i = 0; i < bodies_.size(); ++i) bodyIndex_.emplace_back(&bodies_[i]->gameObject(), i);
    std::sort(bodyIndex_.begin(), bodyIndex_.end());
}

void PhysicsWorld::FindCandidatePairs() {
    // Sort and sweep along x over each collider's reach; the exact tests follow in the order of
    // registration, so the pairs found are the ones testing every pair would find, in its order.
    const size_t n = colliders_.size();
    spans_.clear();
    unbounded_.clear();
    for (size_t i = 0; i < n; ++i) {
        const float x = shapes_[i].center.x;
        // Widened by a few hundred float steps: rounding must never drop a pair the exact
        // distance test keeps.
        const float reach = reaches_[i] + (std::abs(x) + reaches_[i]) * 1e-5f + 1e-6f;
        const float low = x - reach;
        const float high = x + reach;
        const Vector3& c = shapes_[i].center;
        if (std::isfinite(low) && std::isfinite(high) && std::isfinite(c.y) && std::isfinite(c.z)) {
            spans_.push_back(Span{low, high, static_cast<std::uint32_t>(i)});
        } else {
            unbounded_.push_back(static_cast<std::uint32_t>(i));
        }
    }
    std::sort(spans_.begin(), spans_.end(), [](const Span& a, const Span& b) { return a.low < b.low; });

    candidates_.clear();
    auto consider = [this](std::uint32_t i, std::uint32_t j) {
        const Collider* a = colliders_[i];
        const Collider* b = colliders_[j];
        if (!a->isTrigger && !b->isTrigger) return;
        if (&a->gameObject() == &b->gameObject()) return;
        candidates_.push_back(i < j ? (std::uint64_t{i} << 32) | j : (std::uint64_t{j} << 32) | i);
    };
    for (size_t k = 0; k < spans_.size(); ++k) {
        for (size_t m = k + 1; m < spans_.size() && spans_[m].low <= spans_[k].high; ++m) {
            consider(spans_[k].index, spans_[m].index);
        }
    }
    // Volumes without a finite place are tested against everything, as before.
    for (size_t u = 0; u < unbounded_.size(); ++u) {
        for (const Span& span : spans_) consider(unbounded_[u], span.index);
        for (size_t v = u + 1; v < unbounded_.size(); ++v) consider(unbounded_[u], unbounded_[v]);
    }
    std::sort(candidates_.begin(), candidates_.end());
}

void PhysicsWorld::OnFixedStep(float dt) {
    for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->Integrate(dt, gravity_);
    IndexBodies();

    const size_t n = colliders_.size();
    shapes_.resize(n);
    motions_.resize(n);
    reaches_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        shapes_[i] = colliders_[i]->ComputeWorldShape();
        motions_[i] = StepMotion(*colliders_[i]);
        reaches_[i] = shapes::BoundingRadius(shapes_[i]) + vec::Magnitude(motions_[i]);
    }
    FindCandidatePairs();

    nowTouching_.clear();
    entered_.clear();
    for (const std::uint64_t packed : candidates_) {
        const size_t i = static_cast<size_t>(packed >> 32);
        const size_t j = static_cast<size_t>(packed & 0xffffffffu);
        Collider* a = colliders_[i];
        Collider* b = colliders_[j];
        // Far apart, even counting this step's moves: no need for the exact test.
        const float reach = reaches_[i] + reaches_[j];
        if (vec::SqrMagnitude(shapes_[i].center - shapes_[j].center) > reach * reach) continue;
        if (!shapes::SweptOverlap(shapes_[i], motions_[i] - motions_[j], shapes_[j])) continue;
        const Pair pair = Ordered(a, b);
        nowTouching_.push_back(pair);
        if (!WasTouching(pair)) entered_.emplace_back(a, b);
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
