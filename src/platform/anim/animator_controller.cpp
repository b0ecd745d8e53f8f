// Building animation controllers: parameters, states and transitions by name.
#include "platform/anim/animator_controller.h"

#include "platform/core/log.h"

namespace engine {
namespace {

// Assembles an animation graph by name and stores it by index, which is what the Animator reads.
// Names are resolved during the call, so parameters have to be added before the conditions that
// use them, and states before their transitions. The chained condition calls reach the controller
// through owner_, which AddTransition sets. An unknown name is logged and stored as an index that
// keeps the transition from being taken.
TransitionCondition Condition(const AnimatorController* owner, std::string_view parameter, ConditionKind kind) {
    TransitionCondition condition;
    condition.kind = kind;
    condition.parameter = owner ? owner->ParameterIndex(parameter) : -1;
    if (condition.parameter < 0) {
        Debug::LogError("Animation controller has no parameter '" + std::string(parameter) + "'");
    }
    return condition;
}

}  // namespace

AnimatorTransition& AnimatorTransition::WhenTrue(std::string_view parameter) {
    conditions.push_back(Condition(owner_, parameter, ConditionKind::IfTrue));
    return *this;
}

AnimatorTransition& AnimatorTransition::WhenFalse(std::string_view parameter) {
    conditions.push_back(Condition(owner_, parameter, ConditionKind::IfFalse));
    return *this;
}

AnimatorTransition& AnimatorTransition::OnTrigger(std::string_view trigger) {
    conditions.push_back(Condition(owner_, trigger, ConditionKind::Trigger));
    return *this;
}

AnimatorTransition& AnimatorTransition::AtClipEnd() {
    // The clip end is required on top of the parameter conditions. The Animator's clip time is not
    // wrapped, so on a looping clip this holds from the end of the first pass onwards.
    atClipEnd = true;
    return *this;
}

void AnimatorController::AddBool(std::string parameterName, bool defaultValue) {
    parameters_.push_back({std::move(parameterName), AnimatorParameterKind::Bool, defaultValue});
}

void AnimatorController::AddTrigger(std::string parameterName) {
    parameters_.push_back({std::move(parameterName), AnimatorParameterKind::Trigger, false});
}

AnimatorState& AnimatorController::AddState(std::string stateName, float length, bool loop) {
    AnimatorState state;
    state.name = std::move(stateName);
    // A clip has some length: a zero length would end it before it began.
    state.length = length > 0.0f ? length : 1e-3f;
    state.loop = loop;
    states_.push_back(std::move(state));
    return states_.back();
}

AnimatorTransition& AnimatorController::AddTransition(std::string_view from, std::string_view to) {
    AnimatorTransition transition;
    transition.owner_ = this;
    // -1 means any state here, but StateIndex also returns it for an unknown name, so the check
    // below tests from itself to tell the two apart.
    transition.from = from.empty() ? -1 : StateIndex(from);
    transition.to = StateIndex(to);
    if ((!from.empty() && transition.from < 0) || transition.to < 0) {
        Debug::LogError("Animation controller '" + name + "' has no state '" +
                        std::string(transition.to < 0 ? to : from) + "'");
        // A transition that can never be taken.
        transition.from = -2;
    }
    // The transition is stored even after an error, so the caller's chained conditions still have
    // an object to work on.
    transitions_.push_back(std::move(transition));
    return transitions_.back();
}

int AnimatorController::ParameterIndex(std::string_view parameterName) const {
    // If a name was added twice, the first one is found.
    for (size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == parameterName) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::StateIndex(std::string_view stateName) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == stateName) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace engine
