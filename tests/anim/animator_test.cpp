// Animators: bool parameters and triggers, transitions on them or at a clip's end, events at
// clip times delivered by name to the object's components, and a state the front end can read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "support/engine_fixture.h"

using namespace engine;
using testing_support::EngineHarness;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Runs an Animator through small state machines built in the test and records the events it
// raises, together with the engine time of each. SetUp loads a scene whose one object carries both
// the Animator and this recorder, so events raised by the first arrive at the second. Tests set a
// parameter or play a state, step the engine by frames or seconds, and then read the state name,
// clip time and recorded events. At least one frame must pass between setting a parameter and
// expecting its transition.
class EventLog : public Behaviour<EventLog> {
public:
    std::vector<std::string> names;
    std::vector<double> times;
    void OnAnimationEvent(std::string_view name) override {
        names.emplace_back(name);
        times.push_back(Time::time());
    }
};

// Idle, a drawn pose, and a throw that raises "throwEnd" at its end and falls back to Idle.
std::shared_ptr<AnimatorController> ThrowController() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "throw";
    c->AddBool("ready");
    c->AddTrigger("shake");
    // No default state is named; Idle, added first, is where the tests find the animator at the
    // start. The last argument makes the clip loop.
    c->AddState("Idle", 1.0f, true);
    c->AddState("Draw", 0.25f);
    // The event time equals the clip length, so it falls due together with the transition back to
    // Idle and must still be delivered.
    c->AddState("Throw", 0.5f).events.push_back({0.5f, "throwEnd"});
    c->AddState("Shake", 0.3f).events.push_back({0.0f, "shakeStart"});
    c->AddTransition("Idle", "Draw").WhenTrue("ready");
    c->AddTransition("Draw", "Throw").WhenFalse("ready");
    c->AddTransition("Throw", "Idle").AtClipEnd();
    // The source name is left empty instead of naming Idle, yet the shake is taken from Idle.
    c->AddTransition("", "Shake").OnTrigger("shake");
    c->AddTransition("Shake", "Idle").AtClipEnd();
    return c;
}

struct AnimatorTest : ::testing::Test {
    EngineHarness h;
    // These pointers own nothing; the scene builder fills them while LoadScene runs, and they are
    // null until then.
    GameObject* object = nullptr;
    Animator* animator = nullptr;
    EventLog* log = nullptr;

    void SetUp() override {
        h.engine().RegisterScene("S", [this](Scene& s) {
            object = &s.CreateObject("slingshot");
            animator = &object->AddComponent<Animator>();
            animator->SetController(ThrowController());
            log = &object->AddComponent<EventLog>();
        });
        h.engine().LoadScene("S");
    }
};

}  // namespace

TEST_F(AnimatorTest, BoolsDriveTransitionsAndClipEndsReturn) {
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->SetBool("ready", true);
    h.Frame();
    EXPECT_EQ(animator->currentStateName(), "Draw");
    EXPECT_TRUE(animator->GetBool("ready"));
    // One second is four times Draw's 0.25 s, far past the clip's end.
    h.Seconds(1.0);
    EXPECT_EQ(animator->currentStateName(), "Draw");  // a clip that does not loop holds its pose
    EXPECT_GE(animator->normalizedTime(), 1.0f);

    animator->SetBool("ready", false);
    h.Frame();
    EXPECT_EQ(animator->currentStateName(), "Throw");
    // Read after the frame that entered Throw, so the difference checked below covers the clip
    // itself, with a slack of one frame at 60 per second.
    const double released = Time::time();
    h.Seconds(1.0);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    ASSERT_THAT(log->names, ElementsAre("throwEnd"));
    // The event comes in the frame in which the half-second clip reaches its end.
    EXPECT_NEAR(log->times[0] - released, 0.5, 1.0 / 60.0 + 1e-6);
}

TEST_F(AnimatorTest, TriggersAreConsumedByTheTransitionThatUsesThem) {
    animator->SetTrigger("shake");
    h.Frame();
    EXPECT_EQ(animator->currentStateName(), "Shake");
    h.Frame();  // the state's time-0 event fires in its first update
    EXPECT_THAT(log->names, ElementsAre("shakeStart"));
    // Longer than the 0.3 s shake. A trigger left set would start a second shake and record
    // "shakeStart" twice.
    h.Seconds(0.5);
    EXPECT_EQ(animator->currentStateName(), "Idle");  // not shaken again: the trigger was used
    EXPECT_THAT(log->names, ElementsAre("shakeStart"));

    animator->SetTrigger("shake");
    animator->ResetTrigger("shake");
    // Shorter than the 0.3 s shake, so a shake started by mistake would still be playing and be
    // seen.
    h.Seconds(0.2);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, EventsReachEveryEnabledComponentOfTheObjectOnly) {
    EventLog& second = object->AddComponent<EventLog>();
    EventLog& disabled = object->AddComponent<EventLog>();
    // Three ways to differ from the first recorder: a second one on the same object, a disabled
    // one there, and one on another object of the scene.
    disabled.SetEnabled(false);
    GameObject& neighbour = object->scene().CreateObject("neighbour");
    EventLog& elsewhere = neighbour.AddComponent<EventLog>();
    // Play enters Throw directly, without going through "ready" and Draw.
    animator->Play("Throw");
    h.Seconds(1.0);
    EXPECT_THAT(log->names, ElementsAre("throwEnd"));
    EXPECT_THAT(second.names, ElementsAre("throwEnd"));
    EXPECT_THAT(disabled.names, IsEmpty());
    EXPECT_THAT(elsewhere.names, IsEmpty());
}

TEST_F(AnimatorTest, LoopingClipsRaiseTheirEventsOnEveryPass) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Flap", 0.5f, true).events.push_back({0.25f, "beat"});
    animator->SetController(c);
    // The beats fall at 0.25, 0.75, 1.25 and 1.75 s, hence four. Normalized time counts passes
    // instead of wrapping: 2.0 / 0.5 = 4.
    h.Seconds(2.0);
    EXPECT_EQ(log->names.size(), 4u);
    EXPECT_NEAR(animator->normalizedTime(), 4.0f, 0.1f);
}

TEST_F(AnimatorTest, TimeScaleZeroHoldsThePoseAndTheEvents) {
    animator->Play("Throw");
    h.Seconds(0.25);
    const float t = animator->stateTime();
    Time::SetTimeScale(0.0f);
    // At 1/60 s each, these frames would make two seconds, well past the 0.25 s left of the throw.
    h.Frames(120);
    EXPECT_FLOAT_EQ(animator->stateTime(), t);
    EXPECT_THAT(log->names, IsEmpty());
    // The scale is set through a static call, not on this animator, and must be back at 1 for the
    // clip to go on: 0.25 + 0.5 s passes its end at 0.5.
    Time::SetTimeScale(1.0f);
    h.Seconds(0.5);
    EXPECT_THAT(log->names, ElementsAre("throwEnd"));
}

TEST_F(AnimatorTest, ReenablingStartsAgainFromTheDefaults) {
    animator->SetBool("ready", true);
    h.Frame();
    ASSERT_EQ(animator->currentStateName(), "Draw");
    // No frame runs between the two calls and the checks, so the reset happens in the switching
    // itself. If "ready" stayed true, the next frame would lead back to Draw.
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_FALSE(animator->GetBool("ready"));
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedAndChangeNothing) {
    animator->SetBool("catch", true);
    animator->SetBool("shake", true);  // a trigger is not a bool
    EXPECT_FALSE(animator->GetBool("catch"));
    // One warning for each refused SetBool; reading the unknown name adds none.
    EXPECT_EQ(h.log().CountAt(LogLevel::Warning), 2);
    // A frame is needed to show that the refused "shake" did not set the trigger after all.
    h.Frame();
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, ACopiedObjectPlaysItsOwnCopy) {
    animator->SetBool("ready", true);
    h.Frame();
    GameObject& copy = Instantiate(*object);
    Animator* copied = copy.GetComponent<Animator>();
    ASSERT_NE(copied, nullptr);
    // The controller is shared by pointer, while the current state belongs to each animator: the
    // copy starts in Idle although its source is in Draw.
    EXPECT_EQ(copied->controller(), animator->controller());
    EXPECT_EQ(copied->currentStateName(), "Idle");
    h.Frame();
    EXPECT_EQ(animator->currentStateName(), "Draw");
}
