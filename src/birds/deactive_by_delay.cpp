// DeactiveByDelay: the collider phase, the remaining life, then off.
#include "birds/deactive_by_delay.h"

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"

// Each activation starts one coroutine that runs the collider phase and then deactivates the
// object, while cloning remaps myCollider through the clone map.
void DeactiveByDelay::OnCloned(const engine::CloneMap& map) { myCollider = map.MapAs(myCollider); }

void DeactiveByDelay::OnEnable() { StartCoroutine(Lifetime()); }

engine::Routine DeactiveByDelay::Lifetime() {
    if (myCollider) {
        myCollider->SetEnabled(true);
        co_await engine::WaitForSeconds(kColliderTime);
        myCollider->SetEnabled(false);
    }
    // Counted after the collider phase: by default 1.5 seconds in all with a collider, 1 without.
    co_await engine::WaitForSeconds(deativeTime);
    gameObject().SetActive(false);
}
