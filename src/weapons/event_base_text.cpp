// EventBaseText: registering with the store's events and showing what they announce.
#include "weapons/event_base_text.h"

#include "menus/graphic_bank.h"
#include "platform/core/game_object.h"
#include "platform/data/int_parse.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "state/local_db.h"
#include "weapons/gun_buttons.h"

namespace {

// Ties one UI element to the store's change events. OnEnable registers for a single event chosen
// by MyUiType, and texts also show the current value at once, since an event reports only later
// changes. The handlers filter what they hear and then set the text, the sprite or the button's
// look. RemoveListeners undoes the registration on both disable and destroy.
bool IsFirearm(::gunType type) {
    return type == ::gunType::colt || type == ::gunType::shotgun || type == ::gunType::ak47 || type == ::gunType::m4;
}

}  // namespace

void EventBaseText::OnEnable() {
    // A GunAmmu element whose weapon is none or the slingshot fails this test and ends in the
    // switch's default, registered for nothing.
    if (gunType != ::gunType::none && gunType != ::gunType::tirkaman && MyUiType == UIType::GunAmmu) {
        LocalDB::OnAmmuChanged.Add(this, &EventBaseText::OnGunAmmuChanged);
        listensAmmu_ = true;
        Show(std::to_string(LocalDB::ReturnCurrentGunAmmu(gunType)));
        return;
    }
    switch (MyUiType) {
        case UIType::playerCoin:
            LocalDB::OnUIChanged.Add(this, &EventBaseText::OnUIChanged);
            listensUi_ = true;
            Show(LocalDB::PlayerCoin());
            break;
        case UIType::playerScore:
            LocalDB::OnUIChanged.Add(this, &EventBaseText::OnUIChanged);
            listensUi_ = true;
            Show(LocalDB::PlayerScore());
            break;
        case UIType::GunBtn:
            // Nothing is refreshed at this point; a GunButtons on the same object sets its own
            // look in Start.
            LocalDB::OnGunChanged.Add(this, &EventBaseText::OnBuyGun);
            listensGun_ = true;
            break;
        case UIType::BuyAmmoBtn:
            LocalDB::OnBuyAmmo.Add(this, &EventBaseText::OnBuyAmmo);
            listensBuyAmmo_ = true;
            break;
        default:
            break;
    }
}

void EventBaseText::OnDisable() { RemoveListeners(); }

void EventBaseText::OnDestroy() { RemoveListeners(); }

void EventBaseText::RemoveListeners() {
    if (listensUi_) LocalDB::OnUIChanged.Remove(this, &EventBaseText::OnUIChanged);
    if (listensAmmu_) LocalDB::OnAmmuChanged.Remove(this, &EventBaseText::OnGunAmmuChanged);
    if (listensBuyAmmo_) LocalDB::OnBuyAmmo.Remove(this, &EventBaseText::OnBuyAmmo);
    if (listensGun_) LocalDB::OnGunChanged.Remove(this, &EventBaseText::OnBuyGun);
    // With the flags cleared, a disable followed by a destroy does not remove the same listener
    // twice.
    listensUi_ = listensAmmu_ = listensBuyAmmo_ = listensGun_ = false;
}

void EventBaseText::Show(const std::string& value) {
    if (engine::Text* text = GetComponent<engine::Text>()) text->text = value;
}

void EventBaseText::OnUIChanged(UIType uitype, const std::string& value) {
    // Coin and score texts listen to the same event, so the kind decides which of them takes the
    // value.
    if (uitype == MyUiType) Show(value);
}

void EventBaseText::OnGunAmmuChanged(::gunType type, const std::string& value) {
    if (type == gunType) Show(value);
}

void EventBaseText::OnBuyAmmo(::gunType type) {
    if (!IsFirearm(type)) return;
    engine::Image* image = GetComponent<engine::Image>();
    const GraphicBank* bank = GraphicBank::Instance;
    if (!image || !bank) return;
    // Each button is measured against its own weapon's price, whichever firearm changed.
    const std::optional<std::int32_t> coins = engine::ParseInt(LocalDB::PlayerCoin());
    // A balance that does not parse counts as too small. An exact match is enough: 50 coins meet a
    // price of 50.
    const bool affordable = coins && *coins >= LocalDB::ReturnAmmoPrice(gunType);
    image->sprite = affordable ? bank->ActiveAmmoButtonImage : bank->LockAmmoButtonImage;
}

void EventBaseText::OnBuyGun(::gunType /*type*/, const std::string& /*value*/) {
    // The arguments can be ignored because UpdateButtonState reads the state of the button's own
    // weapon from the store.
    if (GunButtons* button = GetComponent<GunButtons>()) button->UpdateButtonState();
}
