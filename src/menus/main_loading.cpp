// MainLoading: shows and hides the indicator objects.
#include "menus/main_loading.h"

#include "platform/core/game_object.h"

MainLoading* MainLoading::Instance = nullptr;

void MainLoading::Awake() { Instance = this; }

void MainLoading::OnDestroy() {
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

bool MainLoading::IsLoadingActive() const { return WaitingOBject && WaitingOBject->activeSelf(); }
