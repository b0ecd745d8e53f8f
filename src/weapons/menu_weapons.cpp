// The weapon shop parts of the panels. A shop button's click opens the confirmation panel and
// tells it which button asked; Yes then buys through that button.
#include "weapons/menu_weapons.h"

#include "weapons/shop_row_refresh.h"

#include <array>
#include <string>

#include "menus/panel_types.h"
#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_factory.h"
#include "menus/hud_sprites.h"
#include "menus/ui_common.h"
#include "weapons/confirm.h"
#include "weapons/guns_btn_in_menu.h"
#include "weapons/video_coins_button.h"

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;

namespace {

constexpr Color kDarkText{0.12f, 0.12f, 0.16f, 1.0f};
constexpr Color kPriceText = Color::FromRgb(0xFFD54A);

// Icons never take the pointer, so a click on the weapon's picture or the lock reaches the shop
// button underneath.
GameObject& Icon(SceneContext& ctx, GameObject& parent, const std::string& name, const char* sprite,
                 const engine::Vector2& anchor, const engine::Vector2& offset, const engine::Vector2& size) {
    GameObject& object = ui::CreateElement(ctx.scene, name, parent, anchor, offset, size);
    ui::AddImage(object, sprite).raycastTarget = false;
    return object;
}

// Both layers start hidden and the price empty, so a new button looks like an owned weapon until
// UpdateButtonState is called on it.
GunsBtnInMenu& BuildShopButton(SceneContext& ctx, GameObject& parent, gunType type, float x, float top,
                               Confirm* confirm) {
    GameObject& object = ui::CreateElement(ctx.scene, "Shop_" + std::string(Name(type)), parent, {0.5f, 0.0f},
                                           {x, top}, {230.0f, 150.0f});
    ui::AddImage(object, kSpriteWeaponSlot);
    engine::Button& button = object.AddComponent<engine::Button>();
    Icon(ctx, object, "Weapon", WeaponSprite(type), {0.5f, 0.5f}, {0.0f, -6.0f}, {200.0f, 110.0f});
    GunsBtnInMenu& shop = object.AddComponent<GunsBtnInMenu>();
    shop.Type = type;

    // The layers let the click through to the button: a locked weapon's click opens the
    // panel too, and the purchase then refuses it (its price is not on offer).
    GameObject& lock = ui::CreateElement(ctx.scene, "LockLayer", object);
    ui::AddImage(lock, kSpriteLockLayer, Color{0.0f, 0.0f, 0.0f, 0.55f}).raycastTarget = false;
    Icon(ctx, lock, "Lock", kSpriteLock, {0.5f, 0.5f}, {0.0f, 0.0f}, {70.0f, 70.0f});
    lock.SetActive(false);
    shop.LockLayer = &lock;

    GameObject& sale = ui::CreateElement(ctx.scene, "ShopLayer", object);
    ui::AddImage(sale, kSpriteLockLayer, Color{0.0f, 0.0f, 0.0f, 0.35f}).raycastTarget = false;
    GameObject& price = ui::CreateElement(ctx.scene, "TextPrice", sale, {0.5f, 1.0f}, {0.0f, -6.0f}, {190.0f, 50.0f});
    shop.TextPrice = &ui::AddText(price, "", 34, kPriceText);
    shop.TextPrice->fontStyle = engine::FontStyle::Bold;
    sale.SetActive(false);
    shop.ShopLayer = &sale;

    // With a confirm, one click runs two listeners: this one opens the panel, and the one below
    // tells Confirm which button asked. Without a confirm the panel still opens, but no button is
    // reported to it.
    button.onClick.AddListener(&shop, &GunsBtnInMenu::ActiveConfirmPanel);
    if (confirm) {
        // The list's size is read before the button is appended, so it is exactly the index the
        // button is about to get: 0 for the first, 1 for the next. The number is fixed from then
        // on, so GunList must not be reordered or have entries removed.
        button.onClick.AddListener(confirm, &Confirm::GetGunIndex, static_cast<int>(confirm->GunList.size()));
        confirm->GunList.push_back(&shop);
    }
    return shop;
}

}  // namespace

// Run this before building a shop row that should use the dialog, since the row's buttons register
// themselves in the returned Confirm. Each call adds another Confirm and another set of buttons to
// the panel, so call it once per scene. The panel's object holds the component; callers only keep
// a pointer.
Confirm* BuildConfirmDialog(SceneContext& ctx) {
    GameObject* panel = FindPanelObject(ctx, PanelsType::ConfirmPanel);
    if (!panel) return nullptr;
    engine::Image* dim = panel->GetComponent<engine::Image>();
    // An image already on the panel is reused, and only its colour is changed to the
    // half-transparent black.
    if (!dim) dim = &ui::AddImage(*panel, kSpriteDim);
    dim->color = Color{0.0f, 0.0f, 0.0f, 0.55f};
    // The question goes in the panel's own box where it has one, so only one frame shows.
    engine::Transform* own = panel->transform().Find("Box");
    GameObject& box = own ? own->gameObject() : ui::CreateElement(ctx.scene, "Frame", *panel, {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 460.0f});
    if (own) {
        // The panel's own box is brought to the same 900 by 460 as the frame made here, so the
        // fixed offsets below fit both. The two buttons, 380 wide at -220 and 220, leave a gap of
        // 60 between them and 40 at each side.
        own->gameObject().GetComponent<engine::RectTransform>()->sizeDelta = {900.0f, 460.0f};
    } else {
        ui::AddImage(box, kSpriteDialog);
    }
    GameObject& question = ui::CreateElement(ctx.scene, "Question", box, {0.5f, 0.0f}, {0.0f, 70.0f}, {800.0f, 140.0f});
    engine::Text& questionText = ui::AddText(question, "Buy this weapon?", 50, kDarkText);
    questionText.fontStyle = engine::FontStyle::Bold;

    Confirm& confirm = panel->AddComponent<Confirm>();
    confirm.Question = &questionText;
    ui::CreateButton(ctx.scene, "Yes", box, {0.5f, 1.0f}, {-220.0f, -60.0f}, {380.0f, 110.0f}, kSpriteButton, "Yes")
        .onClick.AddListener(&confirm, &Confirm::Yes);
    ui::CreateButton(ctx.scene, "No", box, {0.5f, 1.0f}, {220.0f, -60.0f}, {380.0f, 110.0f}, kSpriteButton, "No")
        .onClick.AddListener(&confirm, &Confirm::No);
    return &confirm;
}

std::vector<GunsBtnInMenu*> BuildShopRow(SceneContext& ctx, GameObject& parent, Confirm* confirm, float rowTop) {
    // This order sets both the order on screen and the order in the returned list and in GunList.
    // The slingshot is left out because it is not for sale.
    constexpr std::array<gunType, 4> kForSale{gunType::colt, gunType::shotgun, gunType::ak47, gunType::m4};
    std::vector<GunsBtnInMenu*> buttons;
    for (size_t i = 0; i < kForSale.size(); ++i) {
        // Centres the row: the four buttons stand at -375, -125, 125 and 375, each 230 wide with a
        // gap of 20. The start value is half of three steps of 250, so it must change with the
        // number of weapons; five would start at -500.
        const float x = -375.0f + 250.0f * static_cast<float>(i);
        buttons.push_back(&BuildShopButton(ctx, parent, kForSale[i], x, rowTop, confirm));
    }
    return buttons;
}

std::vector<GunsBtnInMenu*> BuildMenuWeapons(SceneContext& ctx) {
    // Built before the group panel is looked up, so the confirmation panel is filled even when the
    // function then returns an empty list.
    Confirm* confirm = BuildConfirmDialog(ctx);
    // The group selection page shows the shop along its bottom edge.
    GameObject* groups = FindPanelObject(ctx, PanelsType::GroupSelectPanel);
    if (!groups) return {};
    std::vector<GunsBtnInMenu*> row = BuildShopRow(ctx, *groups, confirm, 860.0f);
    // Coins for the shop, beside it: a rewarded video.
    BuildVideoCoinsButton(ctx, *groups, {1.0f, 0.0f}, {-40.0f, 880.0f}, {400.0f, 110.0f});
    // The component gets its own copy of the list of pointers, so later changes to the returned
    // vector do not reach it. Its OnEnable then refreshes these buttons when the panel is shown.
    groups->AddComponent<ShopRowRefresh>().buttons = row;
    return row;
}
