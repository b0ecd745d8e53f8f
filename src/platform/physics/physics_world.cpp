// The physics world: bodies move, then trigger overlaps that began in the step are reported to
// both objects. Ray casts read the colliders where they stand at the moment of the cast; the
// world volumes are kept by each collider between moves, so a collider that has not moved since
// the step (or the last cast) costs no transform composition.
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/far_lanes.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shape_tests.h"

namespace engine {
namespace {

PhysicsWorld::Pair Ordered(const Collider* a, const Collider* b) { return a < b ? std::pair(a, b) : std::pair(b, a); }

bool Live(const Collider& c) { return c.isActiveAndEnabled() && !c.gameObject().IsBeingDestroyed(); }

}  // namespace

// Room for a level's colliders at once, made at the first registration: birds and boxes
// switched on in the middle of play then find it there.
constexpr size_t kColliderRoom = 64;

void PhysicsWorld::Add(Collider& collider) {
    if (std::find(colliders_.begin(), colliders_.end(), &collider) != colliders_.end()) return;
    if (colliders_.size() == colliders_.capacity()) colliders_.reserve(std::max(kColliderRoom, 2 * colliders_.capacity()));
    colliders_.push_back(&collider);
    // The step's lists follow the room for colliders, so a step never grows them.
    const size_t room = colliders_.capacity();
    shapes_.reserve(room);
    motions_.reserve(room);
    reaches_.reserve(room);
    triggers_.reserve(room);
    objects_.reserve(room);
    spans_.reserve(room);
    unbounded_.reserve(room);
    triggerIndex_.reserve(room);
    columns_.reserve(4 * (room + far_lanes::kLanes - 1));
    // Overlapping pairs: far fewer than colliders in play; more only grow as before.
    hits_.reserve(room);
    touching_.reserve(room);
    nowTouching_.reserve(room);
    entered_.reserve(room);
}

void PhysicsWorld::Remove(Collider& collider) {
    std::erase(colliders_, &collider);
    // Forgetting its overlaps makes a collider enabled again inside a volume enter it anew.
    std::erase_if(touching_, [&collider](const Pair& p) { return p.first == &collider || p.second == &collider; });
}

void PhysicsWorld::Add(Rigidbody& body) {
    if (std::find(bodies_.begin(), bodies_.end(), &body) != bodies_.end()) return;
    if (bodies_.size() == bodies_.capacity()) bodies_.reserve(std::max(kColliderRoom, 2 * bodies_.capacity()));
    bodies_.push_back(&body);
    bodyIndex_.reserve(bodies_.capacity());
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

void PhysicsWorld::FindTouchingPairs() {
    // Sort and sweep along the axis the colliders spread most on, over each collider's reach
    // (bounding radius plus the step's move), in bands across it. The exact tests are the ones testing every pair
    // would make, with the same arguments; what they find is then put in that order, pair by
    // pair in the order of registration, so the trigger events come as they always have.
    const size_t n = colliders_.size();
    hits_.clear();
    auto test = [this](std::uint32_t i, std::uint32_t j) {
        if (i > j) std::swap(i, j);
        if (!triggers_[i] && !triggers_[j]) return;
        if (objects_[i] == objects_[j]) return;
        // Far apart, even counting this step's moves: no need for the exact test.
        const float reach = reaches_[i] + reaches_[j];
        if (vec::SqrMagnitude(shapes_[i].center - shapes_[j].center) > reach * reach) return;
        if (!shapes::SweptOverlap(shapes_[i], motions_[i] - motions_[j], shapes_[j])) return;
        hits_.push_back((std::uint64_t{i} << 32) | j);
    };
    // A level's few dozen colliders: testing every pair costs less than sorting them.
    constexpr size_t kFewColliders = 48;
    if (n <= kFewColliders) {
        // The same tests as `test`, pair by pair in the same order, with what belongs to the
        // first collider read once: a pair of two solid colliders is never looked at, so a
        // solid collider only meets the triggers after it.
        triggerIndex_.clear();
        for (std::uint32_t j = 0; j < n; ++j) {
            if (triggers_[j]) triggerIndex_.push_back(j);
        }
        // The centres and reaches side by side, so that a trigger meets the later colliders
        // four at a time.
        columns_.assign(4 * (n + far_lanes::kLanes - 1), 0.0f);
        const size_t stride = n + far_lanes::kLanes - 1;
        float* const xs = columns_.data();
        float* const ys = xs + stride;
        float* const zs = ys + stride;
        float* const rs = zs + stride;
        for (size_t j = 0; j < n; ++j) {
            xs[j] = shapes_[j].center.x;
            ys[j] = shapes_[j].center.y;
            zs[j] = shapes_[j].center.z;
            rs[j] = reaches_[j];
        }
        const far_lanes::Columns columns{xs, ys, zs, rs};
        size_t laterTrigger = 0;  // the first trigger after collider i
        const std::uint32_t* const triggers = triggerIndex_.data();
        const size_t triggerCount = triggerIndex_.size();
        for (std::uint32_t i = 0; i < n; ++i) {
            while (laterTrigger < triggerCount && triggers[laterTrigger] <= i) ++laterTrigger;
            const GameObject* const object = objects_[i];
            const Vector3 center = shapes_[i].center;
            const float ownReach = reaches_[i];
            auto exact = [&](std::uint32_t j) {
                if (objects_[j] == object) return;
                if (!shapes::SweptOverlap(shapes_[i], motions_[i] - motions_[j], shapes_[j])) return;
                hits_.push_back((std::uint64_t{i} << 32) | j);
            };
            if (triggers_[i]) {
                // Every later collider.
                for (size_t first = i + 1; first < n; first += far_lanes::kLanes) {
                    const size_t lanes = std::min(far_lanes::kLanes, n - first);
                    unsigned near = ~far_lanes::FarMask(columns, first, center.x, center.y, center.z, ownReach) &
                                    ((1u << lanes) - 1u);
                    for (; near; near &= near - 1u) {
                        exact(static_cast<std::uint32_t>(first + static_cast<size_t>(std::countr_zero(near))));
                    }
                }
                continue;
            }
            // The later triggers for a solid one.
            for (size_t k = laterTrigger; k < triggerCount; ++k) {
                const std::uint32_t j = triggers[k];
                const float reach = ownReach + reaches_[j];
                if (vec::SqrMagnitude(center - shapes_[j].center) > reach * reach) continue;
                exact(j);
            }
        }
        return;
    }
    Vector3 mean(0.0f);
    Vector3 meanSquare(0.0f);
    size_t finite = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vector3& c = shapes_[i].center;
        if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z)) continue;
        mean += c;
        meanSquare += c * c;
        ++finite;
    }
    int axis = 0;
    if (finite > 0) {
        const Vector3 spread = meanSquare / static_cast<float>(finite) - (mean / static_cast<float>(finite)) *
                                                                              (mean / static_cast<float>(finite));
        axis = spread.y > spread.x ? 1 : 0;
        if (spread.z > spread[axis]) axis = 2;
    }
    const int across1 = (axis + 1) % 3;
    const int across2 = (axis + 2) % 3;

    spans_.clear();
    unbounded_.clear();
    float widest = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const Vector3& c = shapes_[i].center;
        const float along = c[axis];
        // Widened by a few hundred float steps: rounding must never drop a pair the exact
        // distance test keeps.
        const float reach = reaches_[i] + (std::abs(along) + reaches_[i]) * 1e-5f + 1e-6f;
        const float low = along - reach;
        const float high = along + reach;
        if (std::isfinite(low) && std::isfinite(high) && std::isfinite(c[across1]) && std::isfinite(c[across2]) &&
            std::isfinite(reach)) {
            spans_.push_back(Span{low, high, c[across1], c[across2], reach, 0, static_cast<std::uint32_t>(i)});
            widest = std::max(widest, reach);
        } else {
            unbounded_.push_back(static_cast<std::uint32_t>(i));
        }
    }
    // Bands across the sweep, each as wide as the largest two reaches: a pair near enough to
    // touch lies in one band or in two neighbouring ones. Far-out places share the end bands.
    const double bandWidth = std::max(2.0 * static_cast<double>(widest) * (1.0 + 1e-5), 1e-6);
    constexpr double kLastBand = 1 << 24;
    for (Span& span : spans_) {
        span.band = static_cast<std::int32_t>(std::clamp(std::floor(span.across1 / bandWidth), -kLastBand, kLastBand));
    }
    std::sort(spans_.begin(), spans_.end(),
              [](const Span& a, const Span& b) { return a.band != b.band ? a.band < b.band : a.low < b.low; });

    // Apart across the sweep by more than both reaches (widened as above): the distance test
    // would refuse them.
    auto near = [](const Span& s, const Span& t) {
        const float across = s.reach + t.reach;
        return (std::abs(s.across1 - t.across1) <= across) & (std::abs(s.across2 - t.across2) <= across);
    };
    const Span* spans = spans_.data();
    const size_t count = spans_.size();
    for (size_t begin = 0; begin < count;) {
        size_t end = begin;
        while (end < count && spans[end].band == spans[begin].band) ++end;
        // Within the band.
        for (size_t k = begin; k < end; ++k) {
            const Span& s = spans[k];
            for (size_t m = k + 1; m < end && spans[m].low <= s.high; ++m) {
                if (near(s, spans[m])) test(s.index, spans[m].index);
            }
        }
        // With the next band: both sorted along the sweep, each span meets the other band's
        // spans that start at or after it (this band's first on a tie), so each pair comes once.
        size_t next = end;
        while (next < count && spans[next].band == spans[end].band) ++next;
        if (end < count && spans[end].band == spans[begin].band + 1) {
            size_t other = end;
            for (size_t k = begin; k < end; ++k) {
                const Span& s = spans[k];
                while (other < next && spans[other].low < s.low) ++other;
                for (size_t m = other; m < next && spans[m].low <= s.high; ++m) {
                    if (near(s, spans[m])) test(s.index, spans[m].index);
                }
            }
            size_t mine = begin;
            for (size_t m = end; m < next; ++m) {
                const Span& t = spans[m];
                while (mine < end && spans[mine].low <= t.low) ++mine;
                for (size_t k = mine; k < end && spans[k].low <= t.high; ++k) {
                    if (near(t, spans[k])) test(t.index, spans[k].index);
                }
            }
        }
        begin = end;
    }
    // Volumes without a finite place are tested against everything, as before.
    for (size_t u = 0; u < unbounded_.size(); ++u) {
        for (const Span& span : spans_) test(unbounded_[u], span.index);
        for (size_t v = u + 1; v < unbounded_.size(); ++v) test(unbounded_[u], unbounded_[v]);
    }
    std::sort(hits_.begin(), hits_.end());
}

void PhysicsWorld::OnFixedStep(float dt) {
    for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->Integrate(dt, gravity_);
    IndexBodies();

    const size_t n = colliders_.size();
    shapes_.resize(n);
    motions_.resize(n);
    reaches_.resize(n);
    triggers_.resize(n);
    objects_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        triggers_[i] = colliders_[i]->isTrigger;
        objects_[i] = &colliders_[i]->gameObject();
        shapes_[i] = colliders_[i]->worldShape();
        motions_[i] = StepMotion(*colliders_[i]);
        reaches_[i] = shapes::BoundingRadius(shapes_[i]) + vec::Magnitude(motions_[i]);
    }
    FindTouchingPairs();

    nowTouching_.clear();
    entered_.clear();
    for (const std::uint64_t packed : hits_) {
        Collider* a = colliders_[static_cast<size_t>(packed >> 32)];
        Collider* b = colliders_[static_cast<size_t>(packed & 0xffffffffu)];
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
        const auto result = shapes::Ray(c->worldShape(), origin, dir, best);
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
