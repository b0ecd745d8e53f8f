// Confirm: one live panel, and its two answers.
#include "weapons/confirm.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/text.h"
#include "state/local_db.h"
#include "weapons/guns_btn_in_menu.h"

// Asks a purchase question and carries out the answer. GetGunIndex keeps the asking button's index
// and words the question from the store's state and price; Yes uses that same index to call BuyGun
// on the button, and No just hides the panel. The static pointer names the live panel, set in
// Start and cleared in OnDestroy.
Confirm* Confirm::Instanse = nullptr;

void Confirm::Start() {
    if (Instanse && Instanse != this) {
        engine::Destroy(&gameObject());
        return;
    }
    Instanse = this;
}

void Confirm::OnDestroy() {
    // A duplicate that destroyed itself in Start also ends here; the test keeps it from clearing
    // the first panel's pointer.
    if (Instanse == this) Instanse = nullptr;
}

namespace {

const char* WeaponTitle(gunType type) {
    switch (type) {
        case gunType::tirkaman: return "slingshot";
        case gunType::colt: return "Colt";
        case gunType::shotgun: return "shotgun";
        case gunType::ak47: return "AK47";
        case gunType::m4: return "M4";
        default: return "weapon";
    }
}

}  // namespace

std::string Confirm::QuestionFor(const GunsBtnInMenu& button) {
    const std::string name = WeaponTitle(button.Type);
    switch (LocalDB::ReturnGunState(button.Type)) {
        case gunState::readyForShop:
            return "Buy the " + name + " for " + std::to_string(LocalDB::ReturnGunPrice(button.Type)) + " coins?";
        case gunState::open:
            return "You already have the " + name + ".";
        default:
            return "The " + name + " is not for sale yet.";
    }
}

void Confirm::GetGunIndex(int index) {
    // Stored before it is checked, so after a bad index Yes logs an error instead of buying
    // through the button that asked earlier.
    GunIndex = index;
    if (!Question || index < 0 || index >= static_cast<int>(GunList.size()) || !GunList[static_cast<size_t>(index)]) return;
    Question->text = QuestionFor(*GunList[static_cast<size_t>(index)]);
}

void Confirm::Yes() {
    if (GunIndex >= 0 && GunIndex < static_cast<int>(GunList.size()) && GunList[static_cast<size_t>(GunIndex)]) {
        GunList[static_cast<size_t>(GunIndex)]->BuyGun();
    } else {
        engine::Debug::LogError("Confirm.Yes: there is no shop button " + std::to_string(GunIndex));
    }
    gameObject().SetActive(false);
}

void Confirm::No() { gameObject().SetActive(false); }
