// Scene loads: swapped at the end of the frame, survivors kept, static instances cleared.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "support/engine_fixture.h"

using namespace engine;
using testing_support::EngineHarness;

namespace {

// A run-long component: the first survives scene loads, later copies remove themselves.
class Keeper : public Behaviour<Keeper> {
public:
    static Keeper* Instance;
    static int starts;
    // The first to wake takes Instance and moves itself out of the scene. A later one only asks
    // for its own removal, and returns before it can replace the first.
    void Awake() override {
        if (Instance) {
            Destroy(&gameObject());
            return;
        }
        Instance = this;
        DontDestroyOnLoad(&gameObject());
    }
    void Start() override { ++starts; }
    // A copy that removes itself also comes through here; without the check it would clear the
    // pointer to the survivor.
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};
Keeper* Keeper::Instance = nullptr;
int Keeper::starts = 0;

// A scene component with the usual static accessor.
class Local : public Behaviour<Local> {
public:
    static Local* Instance;
    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};
Local* Local::Instance = nullptr;

}  // namespace

TEST(SceneLoad, SurvivorsKeptCopiesRemovedInstancesCleared) {
    // Statics outlive the test, so a repeated run in the same process would start with the old
    // count.
    Keeper::Instance = nullptr;
    Keeper::starts = 0;
    EngineHarness h;
    h.engine().RegisterScene("Menu", [](Scene& s) {
        s.CreateObject("keeper").AddComponent<Keeper>();
        s.CreateObject("local").AddComponent<Local>();
    });
    h.engine().RegisterScene("Level", [](Scene& s) { s.CreateObject("empty"); });
    h.engine().LoadScene("Menu");
    Keeper* first = Keeper::Instance;
    ASSERT_NE(first, nullptr);
    ASSERT_NE(Local::Instance, nullptr);
    // Gives the first Keeper its Start, so starts is already 1 before any scene change.
    h.Frame();

    // The call only asks for the load: Menu stays the active scene until the next frame has ended.
    auto load = SceneManager::LoadSceneAsync("Level");
    EXPECT_FALSE(load->isDone);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
    h.Frame();
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Level");
    // Cleared by Local's own OnDestroy as Menu's objects go.
    EXPECT_EQ(Local::Instance, nullptr);
    EXPECT_EQ(Keeper::Instance, first);

    SceneManager::LoadSceneAsync("Menu");
    // The first frame ends with the swap; the second runs with Menu's new objects in place.
    h.Frames(2);
    EXPECT_EQ(Keeper::Instance, first);  // the menu's second copy removed itself
    EXPECT_NE(Local::Instance, nullptr);
    EXPECT_EQ(Keeper::starts, 1);  // the copy never got a first frame
    // Both scenes are counted, since the survivor lives in the persistent one and a leftover copy
    // would be in the active one.
    int keepers = 0;
    for (const auto& o : h.engine().persistentScene().objects()) keepers += o->GetComponent<Keeper>() ? 1 : 0;
    for (const auto& o : h.engine().activeScene()->objects()) keepers += o->GetComponent<Keeper>() ? 1 : 0;
    EXPECT_EQ(keepers, 1);
}

TEST(SceneLoad, UnknownSceneIsAnErrorAndChangesNothing) {
    EngineHarness h;
    h.engine().RegisterScene("Menu", [](Scene& s) { s.CreateObject("x"); });
    h.engine().LoadScene("Menu");
    // No scene has this name: the load never becomes done, and the log names what was asked for.
    auto load = SceneManager::LoadSceneAsync("Nowhere");
    h.Frame();
    EXPECT_FALSE(load->isDone);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
    EXPECT_TRUE(h.log().Contains("Nowhere"));
}
