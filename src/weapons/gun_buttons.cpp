// GunButtons: pointer handling, the button's look by weapon state, and purchases.
#include "weapons/gun_buttons.h"

#include "menus/audio_player.h"
#include "menus/graphic_bank.h"
#include "platform/input/input_owner.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/store/player_prefs.h"
#include "platform/store/store_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "state/local_db.h"
#include "weapons/coins.h"
#include "weapons/gun_manager.h"

namespace {

// Drives the weapon buttons and the fire button from pointer events and the stored weapon state.
// Start draws the first look, listens to the store and registers shortcuts; OnDestroy takes both
// registrations back. UpdateButtonState switches the layers, and UpdateAmmo and OnBuyAmmo pick the
// purchase picture by comparing balance and price. BuyAmmo and BuyGun test the balance first and
// leave the purchase itself to LocalDB.
void Show(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// These values go straight to GunManager::ShowThisGun as list indexes, so none and fireBTN must
// not pass.
bool IsWeapon(gunType type) { return static_cast<int>(type) >= 0 && static_cast<int>(type) <= 4; }

bool IsFirearm(gunType type) {
    return type == gunType::colt || type == gunType::shotgun || type == gunType::ak47 || type == gunType::m4;
}

}  // namespace

void GunButtons::Start() {
    UpdateButtonState();
    LocalDB::OnUIChanged.Add(this, &GunButtons::OnUIChange);
    subscribed_ = true;
    // The front end's keys press the weapon buttons and the fire button through the scene.
    if (engine::InputOwner* input = engine::InputOwner::Of(gameObject().scene())) {
        // The shortcut number is the weapon's gunType value, the same number OnPointerUp sends as
        // the index.
        if (IsWeapon(Type)) input->AddShortcut(this, static_cast<int>(Type), &gameObject());
        if (Type == gunType::fireBTN) input->AddShortcut(this, engine::kTriggerShortcut, &gameObject());
    }
}

void GunButtons::OnDestroy() {
    if (engine::InputOwner* input = engine::InputOwner::Of(gameObject().scene())) input->Remove(this);
    // The flag stays false when Start never ran, so only a listener that was added is removed.
    if (subscribed_) LocalDB::OnUIChanged.Remove(this, &GunButtons::OnUIChange);
    subscribed_ = false;
}

void GunButtons::OnPointerDown(engine::PointerEventData&) {
    if (Type == gunType::fireBTN && GunManager_) GunManager_->GunShot_Pressed();
}

void GunButtons::OnPointerUp(engine::PointerEventData&) {
    if (!GunManager_) return;
    if (Type == gunType::fireBTN) {
        GunManager_->GunShot_Up();
    } else if (IsWeapon(Type)) {
        GunManager_->ShowThisGun(static_cast<int>(Type));
    }
}

void GunButtons::UpdateButtonState() {
    // Start calls this for the fire button too, which has no weapon state to show.
    if (Type == gunType::fireBTN) return;
    switch (LocalDB::ReturnGunState(Type)) {
        case gunState::open:
            Show(LockLayer, false);
            Show(AmmoField, true);
            Show(ShopLayer, false);
            // For the open slingshot this button is neither shown nor hidden and keeps the
            // visibility it had.
            if (Type != gunType::tirkaman) Show(BuyAmmoButton, true);
            // UpdateAmmo sets the Image on BuyAmmoButton from this button's own sprites, while
            // OnBuyAmmo sets BuyAmmoButtonImage from the shared GraphicBank. If both are the same
            // image, the later call decides.
            UpdateAmmo();
            OnBuyAmmo(Type);
            break;
        case gunState::readyForShop:
            Show(LockLayer, false);
            Show(AmmoField, false);
            Show(ShopLayer, true);
            Show(BuyAmmoButton, false);
            if (TextPrice) TextPrice->text = std::to_string(LocalDB::ReturnGunPrice(Type));
            break;
        case gunState::locked:
            Show(LockLayer, true);
            Show(AmmoField, false);
            Show(ShopLayer, false);
            Show(BuyAmmoButton, false);
            break;
    }
}

void GunButtons::UpdateAmmo() {
    if (!BuyAmmoButton) return;
    auto* picture = BuyAmmoButton->GetComponent<engine::Image>();
    const std::optional<int> coins = weapons::CoinBalance("GunButtons.UpdateAmmo");
    // An unreadable balance leaves the picture as it was; CoinBalance has already logged the
    // error.
    if (!picture || !coins) return;
    // The comparison is strict, so 50 coins against a price of 50 show the active picture.
    picture->sprite = *coins < LocalDB::ReturnAmmoPrice(Type) ? LockAmmoButtonImage : ActiveAmmoButtonImage;
}

void GunButtons::OnBuyAmmo(gunType type) {
    if (!IsFirearm(type) || !BuyAmmoButtonImage || !GraphicBank::Instance) return;
    const std::optional<int> coins = weapons::CoinBalance("GunButtons.OnBuyAmmo");
    if (!coins) return;
    // The price belongs to the weapon passed in, not to Type; UpdateButtonState passes Type, so
    // there the two agree.
    BuyAmmoButtonImage->sprite = *coins < LocalDB::ReturnAmmoPrice(type) ? GraphicBank::Instance->LockAmmoButtonImage
                                                                        : GraphicBank::Instance->ActiveAmmoButtonImage;
}

void GunButtons::BuyAmmo() {
    const std::optional<int> coins = weapons::CoinBalance("GunButtons.BuyAmmo");
    if (!coins) return;
    const int price = LocalDB::ReturnAmmoPrice(Type);
    if (*coins < price) {
        engine::Debug::Log("Need More coin to buy Ammo");
        return;
    }
    // The sound plays only for a purchase the store kept.
    engine::StoreGroup purchase;
    // The callback captures this copy rather than the button, so it does not need the button to
    // exist when it runs.
    const gunType type = Type;
    engine::PlayerPrefs::AfterCommit([type] {
        // The sound index is the weapon's value plus 10: the colt, value 1, plays sound 11.
        if (AudioPlayer::Instance) AudioPlayer::Instance->PlayThisSound(static_cast<int>(type) + 10);
    });
    // The callback is registered before the purchase is tried. A refused purchase leaves without
    // reaching Commit.
    if (!LocalDB::TryBuyAmmo(Type, kAmmoPerPurchase)) return;
    purchase.Commit();
}

void GunButtons::BuyGun() {
    const std::optional<int> coins = weapons::CoinBalance("GunButtons.BuyGun");
    if (!coins) return;
    // This test gives the player the shake as an answer; a later refusal by TryBuyThisGun just
    // leaves the button's look unchanged.
    if (*coins < LocalDB::ReturnGunPrice(Type)) {
        if (ShakeAnim) ShakeAnim->SetTrigger(kShakeTrigger);
        engine::Debug::Log("Not enough Coin!");
        return;
    }
    if (LocalDB::TryBuyThisGun(Type)) UpdateButtonState();
}

void GunButtons::OnUIChange(UIType uiType, const std::string&) {
    if (uiType == UIType::GunAmmu) UpdateAmmo();
}
