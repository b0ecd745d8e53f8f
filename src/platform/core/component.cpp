// Component services: enabling and routines.
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/lifecycle.h"
#include "platform/core/log.h"

namespace engine {

Transform& Component::transform() const { return gameObject_->transform(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_->activeInHierarchy();
}

// Setting the same value again is a no-op, so the callbacks follow changes of the flag, not calls.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // StartPass skips its walk while the activity version is unchanged, so without this a
    // component enabled late could stay unstarted.
    if (gameObject_) gameObject_->scene().engine().MarkActivityChanged();
    // During a scene's build only the flag is stored; SwapScene sets the scene live afterwards and
    // then goes through its components.
    if (!gameObject_ || !gameObject_->scene().live() || !gameObject_->activeInHierarchy()) return;
    if (enabled) {
        Lifecycle::Enable(*this);
    } else {
        Lifecycle::Disable(*this);
    }
}

// Only the object's active state and destruction are checked, so a disabled component on an active
// object can still start routines.
RoutineHandle Component::StartCoroutine(Routine routine) {
    // Routines belong to live behaviours: an inactive object cannot run one.
    if (!gameObject_->activeInHierarchy() || destroyed_) {
        Debug::LogWarning("Routine not started: '" + gameObject_->name() + "' is inactive");
        return RoutineHandle();
    }
    return gameObject_->scene().engine().routines().Start(this, std::move(routine));
}

// The handle alone picks the routine; this component is not passed as owner, unlike in
// StopAllCoroutines.
void Component::StopCoroutine(const RoutineHandle& handle) {
    gameObject_->scene().engine().routines().Stop(handle);
}

void Component::StopAllCoroutines() { gameObject_->scene().engine().routines().StopAll(this); }

}  // namespace engine
