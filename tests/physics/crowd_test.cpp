// A crowd of colliders, far more than a level holds, so the world sorts and sweeps them, and a
// level's few, which it tests four at a time: the trigger entries it reports must be those that
// testing every pair one by one finds, in the same order (pairs in the order the colliders were
// enabled, the first collider's object hearing first).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "physics_fixture.h"
#include "platform/core/random_source.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/shape_tests.h"

namespace {

using engine::Vector3;

// Writes every entry its object hears into one log shared by the crowd: "heard<-other".
class SharedLog : public engine::Behaviour<SharedLog> {
public:
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(engine::Collider& other) override {
        log->push_back(gameObject().name() + "<-" + other.gameObject().name());
    }
};

struct Crowd : physics_test::PhysicsFixture {
    std::vector<engine::Collider*> colliders;  // in the order they were enabled
    std::vector<std::string> log;

    // Spheres and boxes, a third of them triggers, clustered in places and scattered elsewhere,
    // some under a turned and scaled parent, some with two colliders on one object.
    explicit Crowd(int count, float spread) {
        engine::Physics::SetGravity(engine::vec::zero);
        engine::RandomSource random;
        random.Seed(static_cast<unsigned long long>(count) * 7 + 1);
        engine::GameObject& holder = scene->CreateObject("holder");
        holder.transform().SetPosition(Vector3(3.0f, -2.0f, 1.0f));
        holder.transform().SetRotation(engine::rot::Euler(10.0f, 35.0f, -5.0f));
        holder.transform().SetLocalScale(Vector3(1.5f, 0.8f, 1.2f));
        for (int i = 0; i < count; ++i) {
            engine::GameObject& o = scene->CreateObject("c" + std::to_string(i));
            if (i % 7 == 3) o.transform().SetParent(&holder.transform());
            const float reach = i % 4 == 0 ? spread * 0.1f : spread;
            o.transform().SetPosition(Vector3(random.Range(-reach, reach), random.Range(-reach, reach),
                                              random.Range(-reach, reach)));
            o.transform().SetRotation(engine::rot::Euler(random.Range(0.0f, 90.0f), random.Range(0.0f, 90.0f), 0.0f));
            if (i % 2 == 0) {
                auto& sphere = o.AddComponent<engine::SphereCollider>();
                sphere.radius = random.Range(0.1f, 1.5f);
                colliders.push_back(&sphere);
            } else {
                auto& box = o.AddComponent<engine::BoxCollider>();
                box.size = Vector3(random.Range(0.1f, 2.0f), random.Range(0.1f, 2.0f), random.Range(0.1f, 4.0f));
                colliders.push_back(&box);
            }
            if (i % 11 == 5) {
                auto& second = o.AddComponent<engine::SphereCollider>();
                second.radius = 0.8f;
                colliders.push_back(&second);
            }
            o.AddComponent<SharedLog>().log = &log;
        }
        for (size_t i = 0; i < colliders.size(); ++i) colliders[i]->isTrigger = random.Range(0.0f, 1.0f) < 0.33f;
    }

    // What testing every pair of still colliders reports for one step, given the pairs that
    // already touched.
    std::vector<std::string> EveryPair(std::vector<std::pair<size_t, size_t>>& touching) const {
        std::vector<engine::WorldShape> shapes;
        for (const engine::Collider* c : colliders) shapes.push_back(c->ComputeWorldShape());
        std::vector<std::string> expected;
        std::vector<std::pair<size_t, size_t>> now;
        for (size_t i = 0; i < colliders.size(); ++i) {
            for (size_t j = i + 1; j < colliders.size(); ++j) {
                const engine::Collider& a = *colliders[i];
                const engine::Collider& b = *colliders[j];
                if ((!a.isTrigger && !b.isTrigger) || &a.gameObject() == &b.gameObject()) continue;
                const float reach = engine::shapes::BoundingRadius(shapes[i]) + engine::shapes::BoundingRadius(shapes[j]);
                if (engine::vec::SqrMagnitude(shapes[i].center - shapes[j].center) > reach * reach) continue;
                if (!engine::shapes::SweptOverlap(shapes[i], engine::vec::zero, shapes[j])) continue;
                now.emplace_back(i, j);
                if (std::find(touching.begin(), touching.end(), std::pair(i, j)) != touching.end()) continue;
                expected.push_back(a.gameObject().name() + "<-" + b.gameObject().name());
                expected.push_back(b.gameObject().name() + "<-" + a.gameObject().name());
            }
        }
        touching = now;
        return expected;
    }

    void Step() { h.engine().System<engine::PhysicsWorld>().OnFixedStep(0.02f); }
};

TEST(PhysicsCrowd, TheSweptCrowdReportsWhatEveryPairWouldInTheSameOrder) {
    struct Case {
        int count;
        float spread;
    };
    for (const Case& c : {Case{21, 1.5f}, Case{46, 2.5f}, Case{60, 4.0f}, Case{400, 12.0f}, Case{1500, 40.0f}}) {
        SCOPED_TRACE(c.count);
        Crowd crowd(c.count, c.spread);
        std::vector<std::pair<size_t, size_t>> touching;
        std::vector<std::string> expected = crowd.EveryPair(touching);
        crowd.Step();
        ASSERT_GT(expected.size(), 10u);  // the crowd is dense enough to test something
        EXPECT_EQ(crowd.log, expected);

        // Some move: only the overlaps that begin are reported.
        engine::RandomSource random;
        random.Seed(5);
        for (size_t i = 0; i < crowd.colliders.size(); i += 3) {
            engine::Transform& t = crowd.colliders[i]->transform();
            t.SetPosition(t.position() + Vector3(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), 0.0f));
        }
        crowd.log.clear();
        expected = crowd.EveryPair(touching);
        crowd.Step();
        EXPECT_EQ(crowd.log, expected);
    }
}

}  // namespace
