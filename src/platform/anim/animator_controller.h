// Animation controllers: the authored graph an Animator plays. Parameters (bools and triggers),
// states with a clip length, transitions between states on parameters or at the end of a clip,
// and named events at clip times.
//
//     auto c = std::make_shared<engine::AnimatorController>();
//     c->AddBool("ready");
//     c->AddState("Idle", 1.0f, /*loop=*/true);
//     c->AddState("Throw", 0.3f).events.push_back({0.3f, "throwEnd"});
//     c->AddTransition("Idle", "Throw").WhenTrue("ready");
//     c->AddTransition("Throw", "Idle").AtClipEnd();
//
// The first state added is the default state. A controller is shared by every Animator that
// plays it and is not changed once in use.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorParameterKind { Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterKind kind = AnimatorParameterKind::Bool;
    bool defaultValue = false;
};

struct AnimationEvent {
    float time = 0.0f;  // seconds into the clip
    std::string name;
};

struct AnimatorState {
    std::string name;
    float length = 1.0f;  // clip length in seconds
    bool loop = false;    // a clip that does not loop holds its last pose
    float speed = 1.0f;
    std::vector<AnimationEvent> events;
};

enum class ConditionKind { IfTrue, IfFalse, Trigger };

struct TransitionCondition {
    int parameter = -1;  // index into the controller's parameters
    ConditionKind kind = ConditionKind::IfTrue;
};

struct AnimatorTransition {
    int from = -1;  // -1: from any state
    int to = -1;
    std::vector<TransitionCondition> conditions;
    bool atClipEnd = false;  // only once the source clip has played to its end

    // Conditions, added in order. A parameter name the controller does not have is logged as an error
    // and makes the transition never pass.
    AnimatorTransition& WhenTrue(std::string_view parameter);
    AnimatorTransition& WhenFalse(std::string_view parameter);
    AnimatorTransition& OnTrigger(std::string_view trigger);
    AnimatorTransition& AtClipEnd();

private:
    friend class AnimatorController;
    const class AnimatorController* owner_ = nullptr;
};

class AnimatorController {
public:
    AnimatorController() = default;
    AnimatorController(const AnimatorController&) = delete;
    AnimatorController& operator=(const AnimatorController&) = delete;

    std::string name;

    void AddBool(std::string name, bool defaultValue = false);
    void AddTrigger(std::string name);
    AnimatorState& AddState(std::string name, float length, bool loop = false);
    // Transitions are tried in the order they were added; "" as the source means any state.
    AnimatorTransition& AddTransition(std::string_view from, std::string_view to);

    int ParameterIndex(std::string_view name) const;
    int StateIndex(std::string_view name) const;
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::deque<AnimatorState>& states() const { return states_; }
    const std::deque<AnimatorTransition>& transitions() const { return transitions_; }

private:
    // Deques, so that the references the Add functions return stay valid.
    std::vector<AnimatorParameter> parameters_;
    std::deque<AnimatorState> states_;
    std::deque<AnimatorTransition> transitions_;
};

}  // namespace engine
