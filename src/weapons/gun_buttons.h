// GunButtons: the weapon buttons and the fire button of the level scene. A weapon button shows
// its weapon's state (locked, for sale with its price, or owned with its ammunition purchase)
// and selects the weapon on release; the fire button passes its press and release to the weapon
// manager.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/sprite.h"
#include "state/gun_types.h"
#include "state/ui_type.h"

namespace engine {
class Animator;
class GameObject;
class Image;
class Text;
}
class GunManager;

class GunButtons : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    static constexpr const char* kShakeTrigger = "vibration";
    static constexpr int kAmmoPerPurchase = 10;

    engine::GameObject* ShopLayer = nullptr;
    engine::GameObject* LockLayer = nullptr;
    engine::Text* TextPrice = nullptr;
    GunManager* GunManager_ = nullptr;
    engine::GameObject* AmmoField = nullptr;
    engine::GameObject* BuyAmmoButton = nullptr;
    engine::Sprite LockAmmoButtonImage;
    engine::Sprite ActiveAmmoButtonImage;
    engine::Animator* ShakeAnim = nullptr;
    engine::Image* BuyAmmoButtonImage = nullptr;
    gunType Type = gunType::none;

    void Start() override;
    void OnDestroy() override;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    void UpdateButtonState();
    void UpdateAmmo();
    void OnBuyAmmo(gunType type);
    void BuyAmmo();
    void BuyGun();
    void OnUIChange(UIType uiType, const std::string& value);

private:
    bool subscribed_ = false;
};
