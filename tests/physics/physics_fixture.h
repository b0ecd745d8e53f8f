// A running engine with an empty scene, and functions that place colliders and bodies in it.
#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "support/engine_fixture.h"

namespace physics_test {

// Writes down every trigger entry its object hears, as the other object's name.
class EntryLog : public engine::Behaviour<EntryLog> {
public:
    std::vector<std::string> entries;
    void OnTriggerEnter(engine::Collider& other) override { entries.push_back(other.gameObject().name()); }
};

struct PhysicsFixture {
    testing_support::EngineHarness h;
    engine::Scene* scene = nullptr;

    PhysicsFixture() {
        h.engine().RegisterScene("S", [](engine::Scene&) {});
        h.engine().LoadScene("S");
        scene = h.engine().activeScene();
    }

    // An object on a layer at a place; its collider comes next, then the entry log.
    engine::GameObject& Placed(const std::string& name, engine::Vector3 at, int layer) {
        engine::GameObject& o = scene->CreateObject(name);
        o.SetLayer(layer);
        o.transform().SetPosition(at);
        return o;
    }

    engine::GameObject& Sphere(const std::string& name, engine::Vector3 at, float radius, bool trigger,
                               int layer = 0) {
        engine::GameObject& o = Placed(name, at, layer);
        auto& c = o.AddComponent<engine::SphereCollider>();
        c.radius = radius;
        c.isTrigger = trigger;
        o.AddComponent<EntryLog>();
        return o;
    }

    engine::GameObject& Box(const std::string& name, engine::Vector3 at, engine::Vector3 size, bool trigger,
                            int layer = 0) {
        engine::GameObject& o = Placed(name, at, layer);
        auto& c = o.AddComponent<engine::BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        o.AddComponent<EntryLog>();
        return o;
    }

    static std::vector<std::string>& Entries(engine::GameObject& o) { return o.GetComponent<EntryLog>()->entries; }
};

}  // namespace physics_test
