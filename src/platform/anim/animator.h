// Animator: plays an AnimatorController on its object, once per frame in game time.
//
// Each frame (while the object is active and game time runs) the current state's clip advances
// by the frame time; events whose clip time is reached are delivered by name to OnAnimationEvent
// of every active, enabled component on the same object; then the first transition out of the
// state whose conditions hold is taken (a transition at clip end waits for the clip's end), and
// the triggers it used are consumed. Events at time 0 fire when a state is entered. A looping
// clip fires its events again on every pass. At most one transition is taken per frame.
//
// Parameters may be set at any time, also while the object is inactive. Like a freshly loaded
// animation, an Animator whose object is deactivated starts again from the default state with
// the default parameter values when it is next enabled.
//
// The front end reads currentStateName(), stateTime() and normalizedTime() to pose models.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/core/component.h"

namespace engine {

class Animator final : public Component {
public:
    Animator() = default;
    Animator(const Animator& other);
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Animator>(*this); }

    // Sets the controller and restarts from its default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    // Unknown parameter names (or a trigger set as a bool) are logged and otherwise ignored.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // Jumps to a state at once (its time-0 events fire at the next update).
    void Play(std::string_view stateName);

    const std::string& currentStateName() const;
    int currentState() const { return state_; }
    float stateTime() const { return time_; }
    // Time through the clip from 0 to 1 (looping clips count passes: 2.5 is halfway through the
    // third pass).
    float normalizedTime() const;
    // Multiplies every clip's speed; 0 holds the pose.
    float speed = 1.0f;

    // Advances by dt seconds; the engine calls it from Update with the frame's game time.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Restart();
    void Enter(int state);
    void FireEvents(float from, float to, bool includeStart);
    bool TryTransition();
    int Parameter(std::string_view name, AnimatorParameterKind kind) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<bool> values_;
    int state_ = -1;
    float time_ = 0.0f;
    bool entered_ = false;  // time-0 events of the current state still to fire
    bool disabledSinceEnable_ = false;
    std::vector<const std::string*> pendingEvents_;  // names held by the controller
    std::vector<const std::string*> spareEvents_;
};

}  // namespace engine
