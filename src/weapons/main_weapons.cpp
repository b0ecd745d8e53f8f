// The weapons and weapon buttons of the level scene: the five weapons in the player's hand
// under the camera (only the slingshot raised at the start), the slingshot's stone pool, the
// weapon manager, the row of weapon buttons with the fire button, and the confirmation panel of
// the mission panel's shop.
#include <string>

#include "arview/set_sort_layer.h"
#include "kinds/mesh_kinds.h"
#include "weapons/event_base_text.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/render_description.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/ui_factory.h"
#include "birds/anim_controllers.h"
#include "weapons/firearm_catalog.h"
#include "menus/hud_sprites.h"
#include "weapons/menu_weapons.h"
#include "scenes/scene_parts.h"
#include "menus/ui_common.h"
#include "weapons/gun.h"
#include "weapons/gun_buttons.h"
#include "weapons/gun_manager.h"
#include "weapons/stone.h"
#include "weapons/tir_kaman.h"

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace {

// These names only label the scene objects; GunManager tells the weapon kind by the tag, which
// comes from the catalog entry. Any type without a case of its own falls to the default and is
// called "M4", so a new weapon needs a case here.
const char* ObjectName(gunType type) {
    switch (type) {
        case gunType::tirkaman: return "Tirkaman";
        case gunType::colt: return "Colt";
        case gunType::shotgun: return "Shotgun";
        case gunType::ak47: return "Ak47";
        default: return "M4";
    }
}

// Adds a new RenderDescription at each call, so call it once per object. The returned reference
// lets a caller adjust the look further. The foreground flag draws the object over the scene, as
// suits things held in the hand.
engine::RenderDescription& Look(GameObject& object, engine::MeshKind mesh, const engine::Vector3& size,
                                const engine::Color& color) {
    engine::RenderDescription& look = object.AddComponent<engine::RenderDescription>();
    look.mesh = mesh;
    look.size = size;
    look.color = color;
    look.foreground = true;
    return look;
}

// Fills the pool with values.stones ready-made stones, so none is created during play. That number
// is also the limit of stones out at one time: when no inactive stone is left under the pool,
// TirKaman::Ready finds none and logs an error.
void BuildStonePool(SceneContext& ctx, GameObject& pool, const SlingshotValues& values) {
    for (int i = 0; i < values.stones; ++i) {
        GameObject& object = ctx.scene.CreateObject("Stone " + std::to_string(i), pool);
        object.SetTag("stone");
        object.SetLayer(values.stoneLayer);
        object.AddComponent<engine::SphereCollider>().radius = values.stoneRadius;
        engine::Rigidbody& body = object.AddComponent<engine::Rigidbody>();
        body.mass = values.stoneMass;
        stone& s = object.AddComponent<stone>();
        // The stone switches this body between kinematic, while it is held in the pouch, and free,
        // once it is thrown.
        s.rg = &body;
        s.DeactiveTime = values.DeactiveTime;
        // The foreground flag is not set here, unlike in Look: the stone sets it itself the first
        // time it is drawn.
        engine::RenderDescription& look = object.AddComponent<engine::RenderDescription>();
        look.mesh = mesh_kinds::Stone();
        // The size is a diameter while the collider takes a radius, so a radius of 0.05 gives a
        // drawn size of 0.1 and the picture matches the collision shape.
        look.size = engine::Vector3(values.stoneRadius * 2.0f);
        look.color = {0.45f, 0.42f, 0.38f, 1.0f};
        // Inactive means free: TirKaman::RetuenAStone takes the first inactive child of the pool
        // and skips active ones, so a stone left active here could not be drawn.
        object.SetActive(false);
    }
}

// The pool is passed in and is not a child of the weapon, so stones that have gone back to it do
// not depend on whether the slingshot is shown. The pouch is a child of the weapon, and a drawn
// stone is attached to it and so follows the hand.
void BuildSlingshot(SceneContext& ctx, GameObject& weapon, GameObject& pool, const SlingshotValues& values) {
    Look(weapon, mesh_kinds::Slingshot(), {0.25f, 0.3f, 0.1f}, {0.55f, 0.36f, 0.2f, 1.0f});
    engine::Animator& animator = weapon.AddComponent<engine::Animator>();
    animator.SetController(MakeSlingshotController(values.drawTime, values.throwTime));
    GameObject& pouch = ctx.scene.CreateObject("StonePos", weapon);
    pouch.transform().SetLocalPosition(values.StonePos);
    TirKaman& slingshot = weapon.AddComponent<TirKaman>();
    // TirKaman sets the "ready" flag on this animator and launches the stone when the "throwEnd"
    // animation event reaches it, so the controller's states and events have to match the names
    // used there.
    slingshot.KamanAnimator = &animator;
    slingshot.StoneParents = &pool;
    slingshot.StonePos = &pouch;
}

void BuildFirearm(SceneContext& ctx, GameObject& weapon, const WeaponEntry& entry) {
    // The barrel's depth is derived from the muzzle position plus 0.1, so a muzzle at z 0.5 gives
    // a body 0.6 deep. Moving the muzzle in the catalog therefore also changes the weapon's drawn
    // length.
    Look(weapon, mesh_kinds::Firearm(), {0.08f, 0.14f, entry.firearm.muzzle.z + 0.1f}, {0.2f, 0.2f, 0.22f, 1.0f});
    GameObject& flash = ctx.scene.CreateObject("GunFire", weapon);
    flash.transform().SetLocalPosition(entry.firearm.muzzle);
    Look(flash, engine::MeshKind::Sphere, engine::Vector3(0.09f), {1.0f, 0.8f, 0.3f, 0.9f});
    // Drawn over the weapon that fires it.
    flash.AddComponent<SetSortLayer>();
    // The flash starts hidden; the Gun below receives a pointer to it. As a child of the weapon it
    // keeps its place at the muzzle when the weapon turns.
    flash.SetActive(false);

    Gun& gun = weapon.AddComponent<Gun>();
    gun.MyGunType = entry.type;
    gun.delayBetweenShots = entry.firearm.delayBetweenShots;
    gun.GunAnimaSpeed_Back = entry.firearm.GunAnimaSpeed_Back;
    gun.GunAnimaSpeed_Front = entry.firearm.GunAnimaSpeed_Front;
    gun.winceAmount = entry.firearm.winceAmount;
    gun.SndIndex = entry.firearm.SndIndex;
    gun.GunFire = &flash;
    gun.GunShotMask = entry.firearm.GunShotMask;
    gun.RepeatGun = entry.firearm.RepeatGun;
}

// Pictures ignore the pointer unless takesPointer is set, so a decorative image laid over a button
// does not catch the press meant for the button.
GameObject& Element(SceneContext& ctx, GameObject& parent, const std::string& name, const Vector2& anchor,
                    const Vector2& offset, const Vector2& size, const char* sprite, const Color& color = Color::White(),
                    bool takesPointer = false) {
    GameObject& object = ui::CreateElement(ctx.scene, name, parent, anchor, offset, size);
    ui::AddImage(object, sprite, color).raycastTarget = takesPointer;
    return object;
}

// A weapon button: the weapon's picture, its ammunition area along the bottom, the ammunition
// purchase at the top right (firearms only), and the lock and for-sale layers over it. The
// layers take the pointer, so a weapon that is not owned cannot be picked up; the for-sale
// layer's click buys it.
GunButtons& BuildWeaponButton(SceneContext& ctx, GameObject& row, GunManager& manager, gunType type, float x) {
    GameObject& object = Element(ctx, row, std::string("GunButton_") + std::string(Name(type)), {0.0f, 1.0f},
                                 {x, 0.0f}, {190.0f, 150.0f}, kSpriteWeaponSlot, Color::White(), true);
    Element(ctx, object, "Weapon", {0.5f, 0.5f}, {0.0f, -14.0f}, {170.0f, 96.0f}, WeaponSprite(type));
    GunButtons& button = object.AddComponent<GunButtons>();
    button.Type = type;
    button.GunManager_ = &manager;
    // A weapon bought elsewhere (the mission panel's shop) refreshes the button.
    EventBaseText& binding = object.AddComponent<EventBaseText>();
    binding.MyUiType = UIType::GunBtn;
    binding.gunType = type;
    engine::Animator& shake = object.AddComponent<engine::Animator>();
    shake.SetController(MakeButtonController());
    button.ShakeAnim = &shake;
    button.LockAmmoButtonImage = engine::Sprite(kSpriteAmmoLocked);
    button.ActiveAmmoButtonImage = engine::Sprite(kSpriteAmmoActive);

    // Anchors count y downward from the top: {0.5, 1.0} is the bottom centre, and the {1.0, 0.0}
    // of the purchase button is the top right corner.
    button.AmmoField = &ui::CreateElement(ctx.scene, "AmmoField", object, {0.5f, 1.0f}, {0.0f, 0.0f}, {190.0f, 46.0f});

    // For the slingshot this block is skipped, so BuyAmmoButton and BuyAmmoButtonImage are not
    // assigned here; code that uses them has to allow for that.
    if (type != gunType::tirkaman) {
        GameObject& buy = Element(ctx, object, "BuyAmmoButton", {1.0f, 0.0f}, {0.0f, 0.0f}, {64.0f, 64.0f},
                                  kSpriteAmmoActive, Color::White(), true);
        buy.AddComponent<engine::Button>().onClick.AddListener(&button, &GunButtons::BuyAmmo);
        GameObject& plus = Element(ctx, buy, "BuyAmmoButtonImage", {0.5f, 0.5f}, {0.0f, 0.0f}, {40.0f, 40.0f},
                                   kSpriteAmmoActive);
        button.BuyAmmoButton = &buy;
        button.BuyAmmoButtonImage = plus.GetComponent<engine::Image>();
    }

    GameObject& lock = Element(ctx, object, "LockLayer", {0.5f, 0.5f}, {0.0f, 0.0f}, {190.0f, 150.0f},
                               kSpriteLockLayer, Color{0.0f, 0.0f, 0.0f, 0.55f}, true);
    // No listener is attached, so a click on the lock layer has no action of its own, while the
    // for-sale layer's click calls BuyGun.
    lock.AddComponent<engine::Button>();
    Element(ctx, lock, "Lock", {0.5f, 0.5f}, {0.0f, 0.0f}, {64.0f, 64.0f}, kSpriteLock);
    lock.SetActive(false);
    button.LockLayer = &lock;

    GameObject& sale = Element(ctx, object, "ShopLayer", {0.5f, 0.5f}, {0.0f, 0.0f}, {190.0f, 150.0f},
                               kSpriteLockLayer, Color{0.0f, 0.0f, 0.0f, 0.35f}, true);
    sale.AddComponent<engine::Button>().onClick.AddListener(&button, &GunButtons::BuyGun);
    GameObject& price = ui::CreateElement(ctx.scene, "TextPrice", sale, {0.5f, 1.0f}, {0.0f, -6.0f}, {180.0f, 46.0f});
    button.TextPrice = &ui::AddText(price, "", 34, Color::FromRgb(0xFFD54A));
    button.TextPrice->fontStyle = engine::FontStyle::Bold;
    sale.SetActive(false);
    button.ShopLayer = &sale;
    return button;
}

// Falls back from the HUD layer to the canvas. With neither, it returns before making any button
// and leaves ctx.weaponButtons as it was.
void BuildButtons(SceneContext& ctx, GunManager& manager) {
    GameObject* layer = FindHudLayer(ctx);
    if (!layer) layer = ctx.canvas;
    if (!layer) return;
    // The row is 5 * 210 = 1050 wide: each slot holds a button of 190 and a gap of 20. It sits 30
    // in from the bottom left corner.
    GameObject& row = ui::CreateElement(ctx.scene, "WeaponButtons", *layer, {0.0f, 1.0f}, {30.0f, -30.0f},
                                        {5.0f * 210.0f, 150.0f});
    // The loop number serves as gunType, as slot in ctx.weaponButtons and as position, so the five
    // weapons must have the enum values 0 to 4. Number 2, for example, stands at x = 420.
    for (int i = 0; i < 5; ++i) {
        ctx.weaponButtons[static_cast<size_t>(i)] =
            &BuildWeaponButton(ctx, row, manager, static_cast<gunType>(i), 210.0f * static_cast<float>(i));
    }

    GameObject& fire = Element(ctx, *layer, "FireButton", {1.0f, 1.0f}, {-60.0f, -60.0f}, {300.0f, 300.0f},
                               "FireButton", Color::White(), true);
    // The fire button uses the same component as the weapon buttons and is told apart by its Type
    // alone; no layers, price or ammunition parts are assigned to it here.
    GunButtons& trigger = fire.AddComponent<GunButtons>();
    trigger.Type = gunType::fireBTN;
    trigger.GunManager_ = &manager;
}

}  // namespace

// The order matters: the stone pool has to exist before the slingshot that keeps a pointer to it,
// and the manager before the buttons that refer to it. The scene objects belong to the scene; the
// manager and the context hold plain pointers to them.
void BuildMainWeapons(SceneContext& ctx) {
    engine::Scene& scene = ctx.scene;
    const FirearmCatalog& catalog = ctx.content.firearms;

    // The weapons are held in front of the camera and turn with it.
    GameObject& hand = ctx.camera ? scene.CreateObject("Weapons", *ctx.camera) : scene.CreateObject("Weapons");
    GameObject& pool = scene.CreateObject("StoneParents");
    BuildStonePool(ctx, pool, catalog.slingshot);

    GunManager& manager = scene.CreateObject("GunManager").AddComponent<GunManager>();
    // Slots are appended in catalog order, and a slot's index must equal its weapon's gunType
    // number. The catalog therefore has to list the weapons in enum order, as nothing here sorts
    // or checks them.
    for (const WeaponEntry& entry : catalog.weapons) {
        GameObject& weapon = scene.CreateObject(ObjectName(entry.type), hand);
        weapon.SetTag(entry.tag);
        weapon.transform().SetLocalPosition(entry.position);
        // This pose is more than a starting position: InitDeffaultGun later takes the weapon's
        // current pose as its raised one, so the rotation must be the raised rotation even for
        // weapons that start hidden.
        weapon.transform().SetLocalEulerAngles(entry.rotation);
        if (entry.type == gunType::tirkaman) {
            BuildSlingshot(ctx, weapon, pool, catalog.slingshot);
        } else {
            BuildFirearm(ctx, weapon, entry);
        }
        // The level starts with the slingshot in hand.
        weapon.SetActive(entry.type == gunType::tirkaman);
        // The raised and lowered angles stay at zero in the slot, because the manager takes them
        // from the weapon's pose and not from the catalog.
        GunManager::Guns slot;
        slot.myType = entry.type;
        slot.gunOBJ = &weapon;
        slot.LoadTime = entry.LoadTime;
        slot.LoadSpeed = entry.LoadSpeed;
        slot.Ammu = entry.Ammu;
        manager.GuunList.push_back(slot);
    }

    BuildButtons(ctx, manager);
    // Null when the scene has no confirmation panel, so users of ctx.shopConfirm must check it;
    // BuildShopRow accepts null.
    ctx.shopConfirm = BuildConfirmDialog(ctx);
}
