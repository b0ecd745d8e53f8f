// Animator: advances the current clip, delivers its events, takes transitions.
#include "platform/anim/animator.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace engine {
namespace {

// Runs the state machine described by a shared AnimatorController, while each Animator keeps its
// own parameter values, state index and clip time. Update hands the frame time to Advance, which
// fires the time-0 events of a newly entered state, moves the clip time, fires the events it
// passed and then tries one transition. Event handlers may call back into the Animator, so Advance
// checks after each delivery whether it may go on. Restart sizes the values from the controller's
// parameters, so these have to be complete before SetController.
const std::string kNoState;

}  // namespace

// A copy shares the controller and takes the speed, but starts in the default state with default
// parameter values, not at the source's progress.
Animator::Animator(const Animator& other)
    : Component(other), speed(other.speed), controller_(other.controller_) {
    Restart();
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    Restart();
}

void Animator::Restart() {
    values_.clear();
    state_ = -1;
    time_ = 0.0f;
    entered_ = false;
    if (!controller_) return;
    // values_ runs parallel to the controller's parameters, so one index addresses both.
    for (const AnimatorParameter& p : controller_->parameters()) values_.push_back(p.defaultValue);
    if (!controller_->states().empty()) Enter(0);
}

void Animator::Enter(int state) {
    state_ = state;
    time_ = 0.0f;
    // The flag leaves the time-0 events to the next Advance, so entering a state from a handler
    // does not nest a delivery. It also lets Advance notice a handler that re-entered the state
    // already playing.
    entered_ = true;
}

int Animator::Parameter(std::string_view name, AnimatorParameterKind kind) const {
    const int index = controller_ ? controller_->ParameterIndex(name) : -1;
    if (index < 0 || controller_->parameters()[static_cast<size_t>(index)].kind != kind) {
        Debug::LogWarning("Animator on '" + gameObject().name() + "' has no " +
                          (kind == AnimatorParameterKind::Bool ? "bool" : "trigger") + " parameter '" +
                          std::string(name) + "'");
        return -1;
    }
    return index;
}

void Animator::SetBool(std::string_view name, bool value) {
    const int index = Parameter(name, AnimatorParameterKind::Bool);
    if (index >= 0) values_[static_cast<size_t>(index)] = value;
}

bool Animator::GetBool(std::string_view name) const {
    // This bypasses Parameter, so an unknown name gives false without a warning, and a trigger's
    // pending flag can be read too.
    const int index = controller_ ? controller_->ParameterIndex(name) : -1;
    return index >= 0 && values_[static_cast<size_t>(index)];
}

void Animator::SetTrigger(std::string_view name) {
    const int index = Parameter(name, AnimatorParameterKind::Trigger);
    if (index >= 0) values_[static_cast<size_t>(index)] = true;
}

void Animator::ResetTrigger(std::string_view name) {
    const int index = Parameter(name, AnimatorParameterKind::Trigger);
    if (index >= 0) values_[static_cast<size_t>(index)] = false;
}

void Animator::Play(std::string_view stateName) {
    const int index = controller_ ? controller_->StateIndex(stateName) : -1;
    if (index < 0) {
        Debug::LogWarning("Animator on '" + gameObject().name() + "' has no state '" + std::string(stateName) + "'");
        return;
    }
    // Playing the state that is already current starts its clip again from 0.
    Enter(index);
}

const std::string& Animator::currentStateName() const {
    // The name is returned by reference, so the fallback has to be an object that outlives the
    // call.
    if (!controller_ || state_ < 0) return kNoState;
    return controller_->states()[static_cast<size_t>(state_)].name;
}

float Animator::normalizedTime() const {
    if (!controller_ || state_ < 0) return 0.0f;
    return time_ / controller_->states()[static_cast<size_t>(state_)].length;
}

void Animator::FireEvents(float from, float to, bool includeStart) {
    const AnimatorState& state = controller_->states()[static_cast<size_t>(state_)];
    pendingEvents_.clear();
    if (state.events.empty()) return;  // most states: no passes to count
    if (state.loop) {
        // Every pass the step touches is scanned, so a long frame misses nothing. With length 1.0,
        // an event at 0.25 and a step from 0.9 to 2.3, passes 0 to 2 give 0.25, 1.25 and 2.25, and
        // the last two fire.
        const int firstPass = static_cast<int>(std::floor(from / state.length));
        const int lastPass = static_cast<int>(std::floor(to / state.length));
        for (int pass = firstPass; pass <= lastPass; ++pass) {
            for (const AnimationEvent& e : state.events) {
                const float at = static_cast<float>(pass) * state.length + e.time;
                // The start is excluded and the end included, so an event exactly between two
                // steps fires once. includeStart lets the entry call, where both ends are 0, reach
                // events at time 0.
                if ((at > from || (includeStart && at == from)) && at <= to) pendingEvents_.push_back(&e.name);
            }
        }
    } else {
        for (const AnimationEvent& e : state.events) {
            if ((e.time > from || (includeStart && e.time <= from)) && e.time <= to) pendingEvents_.push_back(&e.name);
        }
    }
    if (pendingEvents_.empty()) return;
    // Handlers may change this animator or deactivate the object: the names are taken first,
    // and the controller that holds them is kept until they are all delivered. The lists keep
    // their room for the next events.
    const std::shared_ptr<const AnimatorController> holding = controller_;
    // pendingEvents_ receives the spare buffer while names walks the filled one, so a handler that
    // calls Advance can refill pendingEvents_ without disturbing this loop.
    std::vector<const std::string*> names = std::move(spareEvents_);
    names.swap(pendingEvents_);
    pendingEvents_.clear();
    GameObject& object = gameObject();
    for (const std::string* name : names) {
        const auto& components = object.components();
        // The size is read again on each turn, since a handler may change the object's components.
        for (size_t i = 0; i < components.size(); ++i) {
            if (!object.activeInHierarchy()) break;
            Component* c = components[i].get();
            if (c->isActiveAndEnabled()) c->OnAnimationEvent(*name);
        }
        if (!object.activeInHierarchy()) break;
    }
    names.clear();
    spareEvents_ = std::move(names);
}

bool Animator::TryTransition() {
    const AnimatorState& state = controller_->states()[static_cast<size_t>(state_)];
    for (const AnimatorTransition& t : controller_->transitions()) {
        if (t.from != state_ && t.from != -1) continue;
        // Without this, an any-state transition on a bool that stays true would restart its target
        // every frame.
        if (t.from == -1 && t.to == state_) continue;
        if (t.atClipEnd && time_ < state.length) continue;
        bool pass = true;
        for (const TransitionCondition& c : t.conditions) {
            const bool value = c.parameter >= 0 && values_[static_cast<size_t>(c.parameter)];
            // A parameter index of -1 reads as false, which alone would satisfy IfFalse, so that
            // kind tests the index as well.
            if ((c.kind == ConditionKind::IfFalse) ? value || c.parameter < 0 : !value) {
                pass = false;
                break;
            }
        }
        if (!pass) continue;
        // Triggers are cleared only after all conditions have passed, so a set trigger keeps
        // waiting while another condition fails.
        for (const TransitionCondition& c : t.conditions) {
            if (c.kind == ConditionKind::Trigger) values_[static_cast<size_t>(c.parameter)] = false;
        }
        Enter(t.to);
        return true;
    }
    return false;
}

void Animator::Advance(float dt) {
    // The negated comparison turns away NaN as well as zero and negative steps.
    if (!controller_ || state_ < 0 || !(dt > 0.0f)) return;
    const int playing = state_;
    if (entered_) {
        entered_ = false;
        FireEvents(0.0f, 0.0f, true);
        if (state_ != playing || !isActiveAndEnabled()) return;
    }
    const AnimatorState& state = controller_->states()[static_cast<size_t>(state_)];
    const float from = time_;
    time_ += dt * speed * state.speed;
    FireEvents(from, time_, false);
    // A handler that jumped to another state or switched the object off ends this update.
    if (state_ != playing || entered_ || !isActiveAndEnabled()) return;
    TryTransition();
}

void Animator::OnEnable() {
    // The first enable does not restart, so parameters set or a state played before it are kept.
    if (disabledSinceEnable_) Restart();
    disabledSinceEnable_ = false;
}

void Animator::OnDisable() { disabledSinceEnable_ = true; }

void Animator::Update() { Advance(Time::deltaTime()); }

}  // namespace engine
