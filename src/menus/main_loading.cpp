// MainLoading: shows and hides the indicator objects.
#include "menus/main_loading.h"

#include "menus/back_key_ranks.h"
#include "platform/core/game_object.h"
#include "platform/input/input_owner.h"

// Switches the waiting indicator on and off and blocks input while it shows. Awake claims the back
// key and the pointer for as long as IsLoadingActive() holds; no method here acts on the press,
// which is how it gets swallowed.
MainLoading* MainLoading::Instance = nullptr;

void MainLoading::Awake() {
    Instance = this;
    if (engine::InputOwner* input = engine::InputOwner::Of(gameObject().scene())) {
        // While it shows, the back key does nothing and the pointer stays with it.
        input->AddBackKeyClaim(this, back_key_rank::kWaiting, [this] { return IsLoadingActive(); });
        input->AddPointerHolder(this, [this] { return IsLoadingActive(); });
    }
}

void MainLoading::OnDestroy() {
    // The callbacks capture this object, so they are withdrawn before it goes.
    if (engine::InputOwner* input = engine::InputOwner::Of(gameObject().scene())) input->Remove(this);
    if (Instance == this) Instance = nullptr;
}

void MainLoading::ShowWaiting() {
    if (LoadingParent) LoadingParent->SetActive(true);
    if (WaitingOBject) WaitingOBject->SetActive(true);
}

void MainLoading::Hide() {
    if (LoadingParent) LoadingParent->SetActive(false);
    if (WaitingOBject) WaitingOBject->SetActive(false);
}

// WaitingOBject's own switch alone decides; LoadingParent is not consulted.
bool MainLoading::IsLoadingActive() const { return WaitingOBject && WaitingOBject->activeSelf(); }
