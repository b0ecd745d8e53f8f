// GunsBtnInMenu: the shop button's layers and its purchase.
#include "weapons/guns_btn_in_menu.h"

#include <string>
#include <vector>

#include "menus/error_panel.h"
#include "menus/panel_navigator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/text.h"
#include "state/local_db.h"
#include "weapons/coins.h"

// Turns the stored purchase state of one weapon into the two overlay layers, and carries out its
// purchase. Nothing is cached here: UpdateButtonState asks LocalDB anew at each call, so a state
// changed elsewhere shows only after another call. BuyGun makes that call itself once a purchase
// has succeeded. The price text is written only in the for-sale state and otherwise keeps its last
// value.
void GunsBtnInMenu::UpdateButtonState() {
    if (Type == gunType::fireBTN) return;
    switch (LocalDB::ReturnGunState(Type)) {
        case gunState::open:
            if (LockLayer) LockLayer->SetActive(false);
            if (ShopLayer) ShopLayer->SetActive(false);
            break;
        case gunState::readyForShop:
            if (LockLayer) LockLayer->SetActive(false);
            if (ShopLayer) ShopLayer->SetActive(true);
            if (TextPrice) TextPrice->text = std::to_string(LocalDB::ReturnGunPrice(Type));
            break;
        case gunState::locked:
            if (LockLayer) LockLayer->SetActive(true);
            if (ShopLayer) ShopLayer->SetActive(false);
            break;
    }
}

void GunsBtnInMenu::ActiveConfirmPanel() {
    if (panelNavigator::Instance) panelNavigator::Instance->ShowPanelOverlay(PanelsType::ConfirmPanel);
}

// The coin check comes first so that a shortage gets its own message; a balance equal to the price
// passes. TryBuyThisGun still decides, and when it returns false the layers stay as they were.
void GunsBtnInMenu::BuyGun() {
    const std::optional<int> coins = weapons::CoinBalance("GunsBtnInMenu.BuyGun");
    if (!coins) return;
    if (*coins < LocalDB::ReturnGunPrice(Type)) {
        if (ErrorPanel::Instance) ErrorPanel::Instance->ShowTheseErrors(std::vector<std::string>{kNotEnoughCoins});
        engine::Debug::Log("you don't have enough coin");
        return;
    }
    if (LocalDB::TryBuyThisGun(Type)) UpdateButtonState();
}
