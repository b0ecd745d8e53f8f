// Confirm: one live panel, and its two answers.
#include "weapons/confirm.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "weapons/guns_btn_in_menu.h"

Confirm* Confirm::Instanse = nullptr;

void Confirm::Start() {
    if (Instanse && Instanse != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Instanse = this;
}

void Confirm::OnDestroy() {
    if (Instanse == this) Instanse = nullptr;
}

void Confirm::GetGunIndex(int index) { GunIndex = index; }

void Confirm::Yes() {
    if (GunIndex >= 0 && GunIndex < static_cast<int>(GunList.size()) && GunList[static_cast<size_t>(GunIndex)]) {
        GunList[static_cast<size_t>(GunIndex)]->BuyGun();
    } else {
        engine::Debug::LogError("Confirm.Yes: there is no shop button " + std::to_string(GunIndex));
    }
    gameObject().SetActive(false);
}

void Confirm::No() { gameObject().SetActive(false); }
