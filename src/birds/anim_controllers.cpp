// The level scene's animation controllers: bird, eagle, slingshot and shaking button.
#include "birds/anim_controllers.h"

namespace {

// Wing beats: the front end reads the state's clip time to flap.
constexpr float kWingBeat = 0.4f;
constexpr float kShakeTime = 0.35f;

}  // namespace

// The two transitions test the same bool for opposite values, so the state follows "catch" in
// either direction. AddTransition repeats the names given to AddState, so a rename has to change
// both.
std::shared_ptr<const engine::AnimatorController> MakeBirdController() {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = "bird";
    c->AddBool("catch");
    c->AddState("Fly", kWingBeat, true);
    c->AddState("Catched", kWingBeat, true);
    c->AddTransition("Fly", "Catched").WhenTrue("catch");
    c->AddTransition("Catched", "Fly").WhenFalse("catch");
    return c;
}

std::shared_ptr<const engine::AnimatorController> MakeEagleController() {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = "eagle";
    c->AddBool("Glide");
    // A slower beat than the bird controller's: 0.4 * 1.5 gives a 0.6-second clip.
    c->AddState("Fly", kWingBeat * 1.5f, true);
    c->AddState("Glide", 1.0f, true);
    // "Glide" is both a state and a bool here: AddTransition takes the state, WhenTrue the bool.
    c->AddTransition("Fly", "Glide").WhenTrue("Glide");
    c->AddTransition("Glide", "Fly").WhenFalse("Glide");
    return c;
}

std::shared_ptr<const engine::AnimatorController> MakeSlingshotController(float drawTime, float throwTime) {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = "slingshot";
    c->AddBool("ready");
    c->AddState("Idle", 1.0f, true);
    // Added without the looping flag that Idle passes; the way out is "ready" turning false,
    // however long the clip is.
    c->AddState("Draw", drawTime);
    engine::AnimatorState& toss = c->AddState("Throw", throwTime);
    // Placed at the state's own length, so the event moves with throwTime.
    toss.events.push_back({toss.length, "throwEnd"});
    c->AddTransition("Idle", "Draw").WhenTrue("ready");
    c->AddTransition("Draw", "Throw").WhenFalse("ready");
    c->AddTransition("Throw", "Idle").AtClipEnd();
    // This exit does not wait for the clip's end, so a new draw can cut a throw before the point
    // where "throwEnd" sits.
    c->AddTransition("Throw", "Draw").WhenTrue("ready");
    return c;
}

std::shared_ptr<const engine::AnimatorController> MakeButtonController() {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = "button";
    c->AddTrigger("vibration");
    c->AddState("Idle", 1.0f, true);
    c->AddState("Shake", kShakeTime);
    c->AddTransition("", "Shake").OnTrigger("vibration");
    c->AddTransition("Shake", "Idle").AtClipEnd();
    return c;
}
