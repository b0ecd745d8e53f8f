// The level scene's controllers as the game drives them: the slingshot's draw and throw with
// "throwEnd" at the throw's end, the bird's "catch", the eagle's "Glide" and the button's shake.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "birds/anim_controllers.h"
#include "support/engine_fixture.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Drives the controllers that the game's own factory functions build, using the parameter, state
// and event names as plain strings, so a renamed one shows up here as a failed check. Each test
// calls Play first: it loads a scene with one object and sets the animator and event pointers,
// which are null before. After that, tests change a parameter, step the engine and compare the
// state name and, for the slingshot, the recorded events.
class Events : public Behaviour<Events> {
public:
    std::vector<std::string> names;
    void OnAnimationEvent(std::string_view name) override { names.emplace_back(name); }
};

struct SceneControllerTest : ::testing::Test {
    testing_support::EngineHarness h;
    Animator* animator = nullptr;
    Events* events = nullptr;

    void Play(std::shared_ptr<const AnimatorController> controller) {
        // The controller is captured by value, so the stored builder keeps it alive after Play
        // returns.
        h.engine().RegisterScene("S", [this, controller](Scene& s) {
            GameObject& o = s.CreateObject("thing");
            animator = &o.AddComponent<Animator>();
            animator->SetController(controller);
            events = &o.AddComponent<Events>();
        });
        h.engine().LoadScene("S");
    }
};

}  // namespace

TEST_F(SceneControllerTest, TheSlingshotThrowsAndSaysSoAtTheThrowsEnd) {
    Play(MakeSlingshotController(0.2f, 0.3f));
    animator->SetBool("ready", true);
    h.Seconds(1.0);
    EXPECT_EQ(animator->currentStateName(), "Draw");  // held drawn as long as the press lasts
    animator->SetBool("ready", false);
    h.Frame();
    EXPECT_EQ(animator->currentStateName(), "Throw");
    // The throw lasts 0.3 s: after 0.25 s nothing is raised yet, and the further 0.1 s passes the
    // end.
    h.Seconds(0.25);
    EXPECT_THAT(events->names, IsEmpty());
    h.Seconds(0.1);
    EXPECT_THAT(events->names, ElementsAre("throwEnd"));
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(SceneControllerTest, ADrawDuringTheThrowCutsItShortWithoutItsEvent) {
    Play(MakeSlingshotController(0.0f, 1.0f));
    animator->SetBool("ready", true);
    h.Frame();
    animator->SetBool("ready", false);
    h.Frame();
    ASSERT_EQ(animator->currentStateName(), "Throw");
    h.Seconds(0.5);
    animator->SetBool("ready", true);  // a new stone drawn while the old throw still plays
    // Together with the first half second this makes 1.5 s, beyond the 1 s throw, so an event
    // still pending from it would have been recorded by now.
    h.Seconds(1.0);
    EXPECT_EQ(animator->currentStateName(), "Draw");
    EXPECT_THAT(events->names, IsEmpty());
}

TEST_F(SceneControllerTest, BirdsFoldTheirWingsWhileCaughtAndEaglesGlide) {
    Play(MakeBirdController());
    animator->SetBool("catch", true);
    h.Frame();
    // The state name is spelled this way in the controller and must be matched exactly.
    EXPECT_EQ(animator->currentStateName(), "Catched");
    animator->SetBool("catch", false);
    h.Frame();
    EXPECT_EQ(animator->currentStateName(), "Fly");

    auto eagle = MakeEagleController();
    // The same animator takes over the new controller without reloading the scene. "Glide" names
    // both the parameter and the state.
    animator->SetController(eagle);
    animator->SetBool("Glide", true);
    h.Frame();
    EXPECT_EQ(animator->currentStateName(), "Glide");
}

TEST_F(SceneControllerTest, AButtonShakesOncePerVibration) {
    Play(MakeButtonController());
    animator->SetTrigger("vibration");
    h.Frame();
    EXPECT_EQ(animator->currentStateName(), "Shake");
    // Leaves time for the shake to finish; the trigger is not set again, so the button must be
    // resting.
    h.Seconds(1.0);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}
