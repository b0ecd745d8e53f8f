// GunsBtnInMenu: a weapon shop button of the menu's group panel and of the mission panel. It
// shows whether its weapon is locked or for sale with its price, opens the confirmation panel
// when clicked, and buys the weapon when the player confirms.
#pragma once

#include "platform/core/component.h"
#include "state/gun_types.h"

namespace engine {
class GameObject;
class Text;
}

class GunsBtnInMenu : public engine::Component {
public:
    static constexpr const char* kNotEnoughCoins =
        "Oops, you don't have enough coins to buy this weapon. But you can get coins by watching a video!";

    gunType Type = gunType::none;
    engine::GameObject* ShopLayer = nullptr;
    engine::GameObject* LockLayer = nullptr;
    engine::Text* TextPrice = nullptr;

    void UpdateButtonState();
    // Opens the confirmation panel over the page.
    void ActiveConfirmPanel();
    void BuyGun();
};
