// TirKaman: draw, release, throw, and putting the slingshot away.
#include "weapons/tir_kaman.h"

#include <vector>

#include "menus/audio_player.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "weapons/stone.h"

namespace {

float Now() { return static_cast<float>(engine::Time::time()); }

}  // namespace

void TirKaman::OnEnable() { Reset(); }

void TirKaman::OnDisable() {
    // Scene teardown disables everything; the stones go with the scene then.
    if (gameObject().IsBeingDestroyed()) return;
    RecallStonesInFlight();
}

void TirKaman::RecallStonesInFlight() {
    // Thrown stones fly as children of the pouch point, so hiding the slingshot hides them and
    // stops their retirement; they are sent back to the pool here instead, before the engine
    // walks down into the pouch.
    if (!StonePos) return;
    std::vector<stone*> flying;
    for (engine::Transform* child : StonePos->transform().children()) {
        if (auto* s = child->gameObject().GetComponent<stone>(); s && s->parent) flying.push_back(s);
    }
    for (stone* s : flying) s->ReturnToPool();
}

void TirKaman::Reset() {
    myState = state::idle;
    if (KamanAnimator) KamanAnimator->SetBool("ready", false);
    lastShotTime = Now();
    if (CurrentStone) {
        CurrentStone->ReturnToPool();
        CurrentStone = nullptr;
    }
}

void TirKaman::Ready() {
    if (Now() < lastShotTime + kRedrawDelay || myState != state::idle) return;
    if (KamanAnimator) KamanAnimator->SetBool("ready", true);
    myState = state::ready;
    CurrentStone = RetuenAStone();
    if (!CurrentStone) {
        engine::Debug::LogError("there is no deactive stone");
        return;
    }
    if (StonePos) CurrentStone->SetInfo(*StonePos);
    lastShotTime = Now();
}

void TirKaman::Shot() {
    if (myState != state::ready || !CurrentStone) return;
    if (AudioPlayer::Instance) AudioPlayer::Instance->PlayThisSound(kReleaseSound);
    // A release that comes before the animation has shown the draw (press and release within
    // one frame) would leave it waiting in its idle pose, and the throw would never end:
    // the draw is shown first, so the throw follows.
    if (KamanAnimator && KamanAnimator->currentStateName() == kIdleState) KamanAnimator->Play(kDrawState);
    if (KamanAnimator) KamanAnimator->SetBool("ready", false);
    myState = state::throwing;
    lastShotTime = Now();
}

stone* TirKaman::RetuenAStone() {
    if (!StoneParents) return nullptr;
    for (engine::Transform* child : StoneParents->transform().children()) {
        engine::GameObject& object = child->gameObject();
        if (object.activeSelf()) continue;
        if (auto* s = object.GetComponent<stone>()) return s;
    }
    return nullptr;
}

void TirKaman::OnAnimationEvent(std::string_view name) { ReciveAnimationEvents(name); }

void TirKaman::ReciveAnimationEvents(std::string_view eventName) {
    if (!CurrentStone || eventName != "throwEnd") return;
    myState = state::idle;
    CurrentStone->ThrowStone(kThrowSpeed);
    ++stonesThrown_;
}
