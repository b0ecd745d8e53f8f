// The physics world's cost as the colliders grow: one fixed step and one ray cast at 10, 100,
// 1,000 and 10,000 colliders (and at 30, a level's count), beside the reference of testing every
// pair, the way the world used to. The colliders fill a cube at a level's density: spheres and
// boxes, a third of them trigger volumes, a fifth moving with a body.
//
// Ray casts reuse each collider's world volume while it has not moved; their reference is the
// cast that composes every collider's world transform again, the way the world used to. Both
// are measured with nothing moving between casts, and with the moving fifth moved before each
// cast (a frame's birds in flight), the move included in both.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random_source.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shape_tests.h"

namespace {

using engine::Vector3;

constexpr float kSpacing = 4.0f;  // a collider per 4 m cube, about a level's crowd

class ColliderCrowd {
public:
    explicit ColliderCrowd(int count) {
        engine_.RegisterScene("Crowd", [](engine::Scene&) {});
        engine_.LoadScene("Crowd");
        engine::Physics::SetGravity(engine::vec::zero);
        engine::RandomSource random;
        random.Seed(static_cast<unsigned long long>(count));
        side_ = kSpacing * std::cbrt(static_cast<float>(count));
        for (int i = 0; i < count; ++i) {
            engine::GameObject& o = engine_.activeScene()->CreateObject("c" + std::to_string(i));
            o.transform().SetPosition(Vector3(random.Range(0.0f, side_), random.Range(0.0f, side_), random.Range(0.0f, side_)));
            if (i % 2 == 0) {
                o.AddComponent<engine::SphereCollider>().radius = 0.5f;
            } else {
                o.AddComponent<engine::BoxCollider>().size = Vector3(1.0f, 0.6f, 1.4f);
            }
            o.GetComponent<engine::Collider>()->isTrigger = i % 3 == 0;
            if (i % 5 == 0) {
                auto& body = o.AddComponent<engine::Rigidbody>();
                body.useGravity = false;
                body.SetVelocity(Vector3(random.Range(-3.0f, 3.0f), random.Range(-3.0f, 3.0f), random.Range(-3.0f, 3.0f)));
                bodies_.push_back(&body);
            }
        }
        for (int i = 0; i < 64; ++i) {
            origins_.push_back(Vector3(random.Range(0.0f, side_), random.Range(0.0f, side_), -1.0f));
            directions_.push_back(engine::vec::Normalized(Vector3(random.Range(-0.3f, 0.3f), random.Range(-0.3f, 0.3f), 1.0f)));
        }
        world_ = &engine_.System<engine::PhysicsWorld>();
    }

    // One fixed step; the bodies turn back each step so the crowd stays in its cube.
    void Step() {
        world_->OnFixedStep(0.02f);
        for (engine::Rigidbody* body : bodies_) body->SetVelocity(-body->velocity());
    }

    bool Ray(size_t k) const {
        engine::RaycastHit hit;
        return engine::Physics::Raycast(origins_[k % origins_.size()], directions_[k % directions_.size()], hit,
                                        2.0f * side_ + 2.0f);
    }

    // The ray cast as it used to be: every collider's world volume composed again.
    bool RayRecomputing(size_t k) {
        if (colliders_.empty()) {
            for (const auto& object : engine_.activeScene()->objects()) colliders_.push_back(object->GetComponent<engine::Collider>());
        }
        const Vector3& origin = origins_[k % origins_.size()];
        const Vector3 dir = engine::vec::Normalized(directions_[k % directions_.size()]);
        float best = 2.0f * side_ + 2.0f;
        bool found = false;
        for (const engine::Collider* c : colliders_) {
            if (!engine::LayerMask::Contains(engine::Physics::DefaultRaycastLayers, c->layer()) || !c->isActiveAndEnabled() ||
                c->gameObject().IsBeingDestroyed()) {
                continue;
            }
            const auto result = engine::shapes::Ray(c->ComputeWorldShape(), origin, dir, best);
            if (!result || (found && result->distance >= best)) continue;
            found = true;
            best = result->distance;
        }
        return found;
    }

    // The moving fifth steps a little along its velocity and back, as birds in flight do
    // between two casts.
    void MoveBodies(size_t k) {
        const float step = k % 2 == 0 ? 0.01f : -0.01f;
        for (engine::Rigidbody* body : bodies_) {
            engine::Transform& t = body->transform();
            t.SetPosition(t.position() + body->velocity() * step);
        }
    }

    // The pair test of the world as it used to be: every pair, near or not.
    size_t AllPairsOverlaps() {
        std::vector<engine::Collider*> colliders;
        for (const auto& object : engine_.activeScene()->objects()) colliders.push_back(object->GetComponent<engine::Collider>());
        shapes_.resize(colliders.size());
        reaches_.resize(colliders.size());
        for (size_t i = 0; i < colliders.size(); ++i) {
            shapes_[i] = colliders[i]->ComputeWorldShape();
            reaches_[i] = engine::shapes::BoundingRadius(shapes_[i]);
        }
        size_t found = 0;
        for (size_t i = 0; i < colliders.size(); ++i) {
            for (size_t j = i + 1; j < colliders.size(); ++j) {
                if (!colliders[i]->isTrigger && !colliders[j]->isTrigger) continue;
                const float reach = reaches_[i] + reaches_[j];
                if (engine::vec::SqrMagnitude(shapes_[i].center - shapes_[j].center) > reach * reach) continue;
                if (engine::shapes::SweptOverlap(shapes_[i], engine::vec::zero, shapes_[j])) ++found;
            }
        }
        return found;
    }

private:
    engine::Engine engine_;
    engine::PhysicsWorld* world_ = nullptr;
    std::vector<engine::Rigidbody*> bodies_;
    std::vector<Vector3> origins_;
    std::vector<Vector3> directions_;
    std::vector<engine::WorldShape> shapes_;
    std::vector<const engine::Collider*> colliders_;
    std::vector<float> reaches_;
    float side_ = 0.0f;
};

void BM_PhysicsStep(benchmark::State& state) {
    ColliderCrowd crowd(static_cast<int>(state.range(0)));
    for (auto _ : state) crowd.Step();
    state.counters["goal_ms_at_10000"] = 5.0;
}

void BM_PhysicsStepAllPairsReference(benchmark::State& state) {
    ColliderCrowd crowd(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(crowd.AllPairsOverlaps());
}

void BM_PhysicsRaycast(benchmark::State& state) {
    ColliderCrowd crowd(static_cast<int>(state.range(0)));
    size_t k = 0;
    for (auto _ : state) benchmark::DoNotOptimize(crowd.Ray(k++));
}

void BM_PhysicsRaycastRecomputingReference(benchmark::State& state) {
    ColliderCrowd crowd(static_cast<int>(state.range(0)));
    size_t k = 0;
    for (auto _ : state) benchmark::DoNotOptimize(crowd.RayRecomputing(k++));
}

void BM_PhysicsRaycastAfterMoves(benchmark::State& state) {
    ColliderCrowd crowd(static_cast<int>(state.range(0)));
    size_t k = 0;
    for (auto _ : state) {
        crowd.MoveBodies(k);
        benchmark::DoNotOptimize(crowd.Ray(k++));
    }
}

void BM_PhysicsRaycastAfterMovesRecomputingReference(benchmark::State& state) {
    ColliderCrowd crowd(static_cast<int>(state.range(0)));
    size_t k = 0;
    for (auto _ : state) {
        crowd.MoveBodies(k);
        benchmark::DoNotOptimize(crowd.RayRecomputing(k++));
    }
}

}  // namespace

BENCHMARK(BM_PhysicsStep)->Arg(10)->Arg(30)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepAllPairsReference)->Arg(30)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsRaycast)->Arg(10)->Arg(30)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsRaycastRecomputingReference)->Arg(10)->Arg(30)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsRaycastAfterMoves)->Arg(10)->Arg(30)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsRaycastAfterMovesRecomputingReference)->Arg(10)->Arg(30)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
