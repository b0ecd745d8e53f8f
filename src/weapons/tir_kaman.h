// TirKaman: the slingshot. Pressing the fire button draws it with a stone from its pool,
// releasing plays the throw, and at the throw animation's "throwEnd" the stone is launched.
// It uses no ammunition. When the slingshot is put away, stones still in flight go back to
// their pool at once.
#pragma once

#include <string_view>

#include "platform/core/component.h"

namespace engine {
class Animator;
class GameObject;
}
class stone;

class TirKaman : public engine::Component {
public:
    enum class state { none = 0, idle = 1, ready = 2, throwing = 3 };

    static constexpr float kRedrawDelay = 0.5f;
    static constexpr float kThrowSpeed = 4000.0f;
    static constexpr int kReleaseSound = 0;
    // States of the slingshot's animation.
    static constexpr const char* kIdleState = "Idle";
    static constexpr const char* kDrawState = "Draw";

    engine::Animator* KamanAnimator = nullptr;
    engine::GameObject* StoneParents = nullptr;  // the stone pool
    engine::GameObject* StonePos = nullptr;      // the pouch point of the drawn slingshot
    stone* CurrentStone = nullptr;
    state myState = state::none;
    float lastShotTime = 0.0f;

    void OnEnable() override;
    void OnDisable() override;
    void OnAnimationEvent(std::string_view name) override;

    void Reset();
    void Ready();
    void Shot();
    // The first stone of the pool, in child order, whose own active flag is off.
    stone* RetuenAStone();
    void ReciveAnimationEvents(std::string_view eventName);

    // Stones launched, for the game's summary.
    int stonesThrown() const { return stonesThrown_; }

private:
    void RecallStonesInFlight();

    int stonesThrown_ = 0;
};
