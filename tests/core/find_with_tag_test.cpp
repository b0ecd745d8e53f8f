// Finding an object by its tag: what the engine keeps between look-ups follows every change
// that can alter the answer.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/engine.h"
#include "support/engine_fixture.h"

using namespace engine;
using testing_support::EngineHarness;

namespace {

// The first active object with the tag, the surviving scene's first, found by walking them.
GameObject* Walked(Engine& engine, std::string_view tag) {
    if (GameObject* found = engine.persistentScene().FindWithTag(tag)) return found;
    return engine.activeScene() ? engine.activeScene()->FindWithTag(tag) : nullptr;
}

struct World {
    GameObject* rig = nullptr;     // holds the first camera
    GameObject* first = nullptr;   // "MainCamera", under rig
    GameObject* second = nullptr;  // "MainCamera", at the top
    GameObject* other = nullptr;   // "Player"
};

}  // namespace

TEST(FindWithTag, FollowsEveryChangeThatAltersTheAnswer) {
    struct Case {
        const char* change;
        std::function<void(World&, Engine&)> apply;
        const char* expected;  // the name found for "MainCamera", or "" for none
    };
    const Case cases[] = {
        {"nothing", [](World&, Engine&) {}, "first"},
        {"its parent switched off", [](World& w, Engine&) { w.rig->SetActive(false); }, "second"},
        {"its parent back on", [](World& w, Engine&) { w.rig->SetActive(true); }, "first"},
        {"switched off itself", [](World& w, Engine&) { w.first->SetActive(false); }, "second"},
        {"back on", [](World& w, Engine&) { w.first->SetActive(true); }, "first"},
        {"its tag changed", [](World& w, Engine&) { w.first->SetTag("Untagged"); }, "second"},
        {"another given the tag", [](World& w, Engine&) { w.other->SetTag("MainCamera"); }, "second"},
        {"the second switched off", [](World& w, Engine&) { w.second->SetActive(false); }, "other"},
        {"moved under a switched-off parent",
         [](World& w, Engine&) {
             w.rig->SetActive(false);
             w.other->transform().SetParent(&w.rig->transform());
         },
         ""},
        {"a new one made", [](World&, Engine& e) { e.activeScene()->CreateObject("made").SetTag("MainCamera"); },
         "made"},
        {"the new one kept past a scene change, the second back on",
         [](World& w, Engine& e) {
             w.second->SetActive(true);
             DontDestroyOnLoad(e.activeScene()->objects().back().get());
         },
         "made"},
        {"the kept one destroyed",
         [](World&, Engine& e) {
             Destroy(e.persistentScene().objects().back().get());
             e.Step(1.0 / 60.0);
         },
         "second"},
    };
    EngineHarness h;
    World w;
    h.engine().RegisterScene("S", [&w](Scene& s) {
        w.rig = &s.CreateObject("rig");
        w.first = &s.CreateObject("first", *w.rig);
        w.first->SetTag("MainCamera");
        w.second = &s.CreateObject("second");
        w.second->SetTag("MainCamera");
        w.other = &s.CreateObject("other");
        w.other->SetTag("Player");
    });
    h.engine().LoadScene("S");
    for (const Case& c : cases) {
        // Asked before the change, so that a kept answer is there to go stale.
        GameObject::FindWithTag("MainCamera");
        GameObject::FindWithTag("Player");
        c.apply(w, h.engine());
        GameObject* found = GameObject::FindWithTag("MainCamera");
        EXPECT_EQ(found, Walked(h.engine(), "MainCamera")) << c.change;
        EXPECT_EQ(found ? found->name() : std::string(), c.expected) << c.change;
        EXPECT_EQ(GameObject::FindWithTag("Player"), Walked(h.engine(), "Player")) << c.change;
    }
}
