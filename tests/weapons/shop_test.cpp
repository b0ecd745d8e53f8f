// The weapon buttons and the shop, built as the scenes build them and pressed through the
// event system: ammunition and weapon purchases at exact prices, the buttons' looks by weapon
// state, the fire button, and the confirmation panel.
#include <gtest/gtest.h>

#include "menus/error_panel.h"
#include "menus/panel_navigator.h"
#include "platform/anim/animator.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "scenes/game_content.h"
#include "weapons/menu_weapons.h"
#include "scenes/scene_parts.h"
#include "menus/ui_common.h"
#include "state/local_db.h"
#include "weapons/confirm.h"
#include "weapons/gun_buttons.h"
#include "weapons/guns_btn_in_menu.h"
#include "support/offline_server.h"
#include "weapons_fixture.h"

using namespace weapons_testing;
using engine::GameObject;

namespace {

// The authored content, its game server out of reach.
const GameContent& Content() {
    // Built at the first call and then shared by every scene in these tests. It is handed out as
    // const, so one test cannot change it for the next.
    static const GameContent content = testing_support::OfflineContent();
    return content;
}

// The guns of a first run, with colt for sale and the shotgun locked.
std::vector<GunRecord> ShopGuns() {
    // The records stand in gunType order: 1 is the Colt, 2 the shotgun. The slingshot, the AK47
    // and the M4 stay owned, so one list covers all three states a button can show.
    std::vector<GunRecord> guns = OwnedGuns();
    guns[1].state = gunState::readyForShop;
    guns[2].state = gunState::locked;
    return guns;
}

// Sounds are observed through the log: the harness captures the line written for a sound, and the
// number picks which one is counted.
int SoundsPlayed(engine::LogCapture& log, int number) {
    return log.Count("AudioPlayer.PlayThisSound: " + std::to_string(number));
}

// The level's weapon interface on a store of its own. The constructor fills the store, builds the
// scene from the same functions the game uses, and then finds the buttons by their component, so
// the tests do not depend on object names.
class LevelScene {
public:
    explicit LevelScene(const std::vector<GunRecord>& guns, const std::string& coins) {
        // The store is filled before the scene loads, so the buttons find these weapons and coins
        // when they start.
        LocalDB::GunsInfo(GunDocument(guns));
        LocalDB::PlayerCoin(coins);
        LocalDB::GroupNo("0");
        harness.engine().RegisterScene("Main", [](engine::Scene& scene) {
            SceneContext ctx{scene, Content()};
            BuildMainUiRoot(ctx);
            BuildMainArView(ctx);
            BuildMainWeapons(ctx);
        });
        harness.engine().LoadScene("Main");
        // One frame runs before the buttons are looked up, so the tests meet components that have
        // had their first update.
        harness.Frame();
        for (const auto& object : harness.engine().activeScene()->objects()) {
            if (auto* button = object->GetComponent<GunButtons>()) {
                // The fire button carries the same component as the weapon buttons, but its type
                // is not a weapon's position, so it must be kept out of the five-place array.
                if (button->Type == gunType::fireBTN) {
                    fire = button;
                } else {
                    buttons[static_cast<size_t>(button->Type)] = button;
                }
            }
        }
    }

    // Dereferences without a check; the first test below asserts that all five places are filled.
    GunButtons& button(gunType type) { return *buttons[static_cast<size_t>(type)]; }
    // The result says only that something took the click, not that a purchase went through: a
    // press refused for lack of coins also returns true. The frame lets the effects of the click
    // settle before a test looks at them.
    bool Click(GameObject& object) {
        const bool reached = engine::EventSystem::Current().Click(object);
        harness.Frame();
        return reached;
    }

    // Declared before the harness, so it is created first and destroyed last: the engine never
    // runs without its store.
    testing_support::TempStore store;
    testing_support::EngineHarness harness;
    std::array<GunButtons*, 5> buttons{};
    GunButtons* fire = nullptr;
};

}  // namespace

TEST(GunButtons, TheSceneHasFiveWeaponButtonsAndAFireButton) {
    LevelScene s(OwnedGuns(), "0");
    for (GunButtons* button : s.buttons) ASSERT_NE(button, nullptr);
    ASSERT_NE(s.fire, nullptr);
    EXPECT_EQ(s.button(gunType::tirkaman).BuyAmmoButton, nullptr);  // no ammunition for stones
    // The fire button and the static instance must be the same manager, or a press would reach
    // other weapons than the ones the tests inspect.
    EXPECT_EQ(GunManager::Instanse, s.fire->GunManager_);
}

TEST(GunButtons, BuyingAmmunitionWithExactlyThePriceLeavesNoCoins) {
    LevelScene s(OwnedGuns(), "10");
    const int before = LocalDB::ReturnCurrentGunAmmu(gunType::colt);
    ASSERT_TRUE(s.Click(*s.button(gunType::colt).BuyAmmoButton));
    // PlayerCoin() reads and PlayerCoin(text) writes. Amounts are decimal text, so an empty purse
    // is "0".
    EXPECT_EQ(LocalDB::PlayerCoin(), "0");
    EXPECT_EQ(LocalDB::ReturnCurrentGunAmmu(gunType::colt), before + 10);
    // Each weapon has its own purchase sound: 11 for the Colt's ammunition, 14 for the M4's.
    // Counting them tells a completed purchase from a refused one.
    EXPECT_EQ(SoundsPlayed(s.harness.log(), 11), 1);
    // One coin short: nothing changes.
    LocalDB::PlayerCoin("24");
    ASSERT_TRUE(s.Click(*s.button(gunType::m4).BuyAmmoButton));
    EXPECT_TRUE(s.harness.log().Contains("Need More coin to buy Ammo"));
    EXPECT_EQ(LocalDB::PlayerCoin(), "24");
    EXPECT_EQ(SoundsPlayed(s.harness.log(), 14), 0);
    // The M4's ammunition costs 25, so this is the lowest amount that passes. The count of sound
    // 14 goes from 0 to 1, which also shows that the refused press was silent.
    LocalDB::PlayerCoin("25");
    ASSERT_TRUE(s.Click(*s.button(gunType::m4).BuyAmmoButton));
    EXPECT_EQ(LocalDB::PlayerCoin(), "0");
    EXPECT_EQ(SoundsPlayed(s.harness.log(), 14), 1);
}

TEST(GunButtons, ButtonsShowEachWeaponsState) {
    LevelScene s(ShopGuns(), "50");
    // An owned weapon has neither layer over it and shows its ammunition. The other two states
    // each show exactly one layer and hide the ammunition field.
    GunButtons& owned = s.button(gunType::ak47);
    EXPECT_FALSE(owned.LockLayer->activeSelf());
    EXPECT_FALSE(owned.ShopLayer->activeSelf());
    EXPECT_TRUE(owned.AmmoField->activeSelf());
    EXPECT_TRUE(owned.BuyAmmoButton->activeSelf());
    // 50 coins cover the AK47's ammunition (20): the active picture, on both images.
    EXPECT_EQ(owned.BuyAmmoButton->GetComponent<engine::Image>()->sprite.name, owned.ActiveAmmoButtonImage.name);
    EXPECT_EQ(owned.BuyAmmoButtonImage->sprite.name, kSpriteAmmoActive);

    GunButtons& forSale = s.button(gunType::colt);
    EXPECT_TRUE(forSale.ShopLayer->activeSelf());
    EXPECT_FALSE(forSale.LockLayer->activeSelf());
    EXPECT_FALSE(forSale.AmmoField->activeSelf());
    EXPECT_FALSE(forSale.BuyAmmoButton->activeSelf());
    EXPECT_EQ(forSale.TextPrice->text, "100");

    GunButtons& locked = s.button(gunType::shotgun);
    EXPECT_TRUE(locked.LockLayer->activeSelf());
    EXPECT_FALSE(locked.ShopLayer->activeSelf());
    EXPECT_FALSE(locked.AmmoField->activeSelf());

    // Fewer coins than the price: the locked picture when the state is next refreshed.
    LocalDB::PlayerCoin("19");
    // Called by hand because the new amount alone is not expected to change the picture. With 19
    // coins the AK47's price of 20 is missed by one.
    owned.UpdateButtonState();
    EXPECT_EQ(owned.BuyAmmoButton->GetComponent<engine::Image>()->sprite.name, owned.LockAmmoButtonImage.name);
    EXPECT_EQ(owned.BuyAmmoButtonImage->sprite.name, kSpriteAmmoLocked);
}

TEST(GunButtons, BuyingAWeaponWithExactlyItsPrice) {
    LevelScene s(ShopGuns(), "99");
    GunButtons& colt = s.button(gunType::colt);
    ASSERT_TRUE(s.Click(*colt.ShopLayer));
    EXPECT_TRUE(s.harness.log().Contains("Not enough Coin!"));
    EXPECT_EQ(LocalDB::ReturnGunState(gunType::colt), gunState::readyForShop);
    EXPECT_EQ(LocalDB::PlayerCoin(), "99");
    // Click() has already run one frame; the animator gets another before its state is read.
    s.harness.Frame();
    EXPECT_EQ(colt.ShakeAnim->currentStateName(), "Shake");

    LocalDB::PlayerCoin("100");
    // The same button is pressed again after the refusal, so a failed purchase must leave the shop
    // layer in place and able to take clicks.
    ASSERT_TRUE(s.Click(*colt.ShopLayer));
    EXPECT_EQ(LocalDB::ReturnGunState(gunType::colt), gunState::open);
    EXPECT_EQ(LocalDB::PlayerCoin(), "0");
    EXPECT_EQ(SoundsPlayed(s.harness.log(), 10), 1);
    // Nothing refreshes the button here by hand: the purchase itself has to swap the shop layer
    // for the ammunition field and its button.
    EXPECT_FALSE(colt.ShopLayer->activeSelf());
    EXPECT_TRUE(colt.AmmoField->activeSelf());
    EXPECT_TRUE(colt.BuyAmmoButton->activeSelf());
}

TEST(GunButtons, AWeaponBoughtElsewhereRefreshesItsButton) {
    LevelScene s(ShopGuns(), "100");
    GunButtons& colt = s.button(gunType::colt);
    ASSERT_TRUE(colt.ShopLayer->activeSelf());
    // No frame runs between the purchase and the checks, so the button must be refreshed within
    // this call and not at its next update.
    EXPECT_TRUE(LocalDB::TryBuyThisGun(gunType::colt));  // as the mission panel's shop does
    EXPECT_FALSE(colt.ShopLayer->activeSelf());
    EXPECT_TRUE(colt.AmmoField->activeSelf());
}

TEST(GunButtons, AReleaseOnAnOwnedWeaponSelectsItAndTheLayersKeepOthersOut) {
    LevelScene s(ShopGuns(), "0");
    GunManager& m = *GunManager::Instanse;
    // The click is aimed at the button, yet it is the layer over it that receives it. It therefore
    // counts as reached while the selection stays at 0, the slingshot.
    ASSERT_TRUE(s.Click(s.button(gunType::shotgun).gameObject()));  // locked: the lock layer takes it
    EXPECT_EQ(m.lastSelectedGun, 0);
    ASSERT_TRUE(s.Click(s.button(gunType::colt).gameObject()));  // for sale: the shop layer takes it
    EXPECT_EQ(m.lastSelectedGun, 0);
    ASSERT_TRUE(s.Click(s.button(gunType::m4).gameObject()));
    EXPECT_EQ(m.lastSelectedGun, 4);
    // The choice is recorded at once, while the change of weapon is still under way after the
    // click's frame.
    EXPECT_TRUE(m.Changing);
}

TEST(GunButtons, TheFireButtonPassesItsPressAndRelease) {
    LevelScene s(OwnedGuns(), "0");
    s.harness.Seconds(1.0);
    engine::EventSystem& events = engine::EventSystem::Current();
    TirKaman& slingshot = *GunManager::Instanse->GuunList[0].gunOBJ->GetComponent<TirKaman>();
    // Press and release are sent separately, because the slingshot has a state in between: the
    // press makes it ready and the release throws. A single click would leave no moment to observe
    // the first.
    ASSERT_TRUE(events.PressDown(s.fire->gameObject()));
    s.harness.Frame();
    EXPECT_EQ(slingshot.myState, TirKaman::state::ready);
    ASSERT_TRUE(events.Release(s.fire->gameObject()));
    s.harness.Frame();
    EXPECT_EQ(slingshot.myState, TirKaman::state::throwing);
}

namespace {

// The menu's shop row with its confirmation panel, on a store of its own as in the level scene.
// The builders hand back the shop buttons and the panel, so nothing has to be searched for
// afterwards.
class MenuScene {
public:
    MenuScene(const std::vector<GunRecord>& guns, const std::string& coins) {
        LocalDB::GunsInfo(GunDocument(guns));
        LocalDB::PlayerCoin(coins);
        LocalDB::GroupNo("0");
        // Captures this because the builder fills the members: shop and confirmPanel are set only
        // once LoadScene has run it.
        harness.engine().RegisterScene("Menu new", [this](engine::Scene& scene) {
            SceneContext ctx{scene, Content()};
            BuildMenuUi(ctx);
            shop = BuildMenuWeapons(ctx);
            confirmPanel = FindPanelObject(ctx, PanelsType::ConfirmPanel);
        });
        harness.engine().LoadScene("Menu new");
        harness.Frame();
        // Refreshed by hand, so the looks the tests read come from the store as it was filled
        // above.
        for (GunsBtnInMenu* button : shop) button->UpdateButtonState();
        // A panel that was not found leaves confirm null instead of crashing here; the tests that
        // use confirm directly assert it first.
        confirm = confirmPanel ? confirmPanel->GetComponent<Confirm>() : nullptr;
    }

    testing_support::TempStore store;
    testing_support::EngineHarness harness;
    // The slingshot is not sold, so positions are one lower than in the gun records: shop[0] is
    // the Colt, record 1, and shop[3] the M4, record 4.
    std::vector<GunsBtnInMenu*> shop;
    GameObject* confirmPanel = nullptr;
    Confirm* confirm = nullptr;
};

}  // namespace

TEST(GunsBtnInMenu, ShowsLockAndPriceAndRefusesWithAMessageWhenCoinsAreShort) {
    MenuScene s(ShopGuns(), "40");
    ASSERT_EQ(s.shop.size(), 4u);
    GunsBtnInMenu& colt = *s.shop[0];
    EXPECT_TRUE(colt.ShopLayer->activeSelf());
    EXPECT_EQ(colt.TextPrice->text, "100");
    EXPECT_TRUE(s.shop[1]->LockLayer->activeSelf());
    EXPECT_FALSE(s.shop[2]->LockLayer->activeSelf());
    EXPECT_FALSE(s.shop[2]->ShopLayer->activeSelf());

    // Calls the purchase directly and so skips the confirmation. With 40 coins against a price of
    // 100 it must end in the error panel, with weapon and coins untouched.
    colt.BuyGun();
    ASSERT_NE(ErrorPanel::Instance, nullptr);
    EXPECT_TRUE(ErrorPanel::Instance->IsErrorPanelActive());
    EXPECT_EQ(ErrorPanel::Instance->ShownLines(), std::vector<std::string>{GunsBtnInMenu::kNotEnoughCoins});
    EXPECT_TRUE(s.harness.log().Contains("you don't have enough coin"));
    EXPECT_EQ(LocalDB::ReturnGunState(gunType::colt), gunState::readyForShop);
    EXPECT_EQ(LocalDB::PlayerCoin(), "40");
}

TEST(Confirm, AClickAsksFirstAndYesBuysThroughTheButtonThatAsked) {
    MenuScene s(ShopGuns(), "100");
    ASSERT_NE(s.confirm, nullptr);
    GunsBtnInMenu& colt = *s.shop[0];
    // The tests that click a shop button open this panel first; the one above calls BuyGun()
    // directly and does without it.
    panelNavigator::Instance->ShowThisPanel(PanelsType::GroupSelectPanel);
    ASSERT_TRUE(engine::EventSystem::Current().Click(colt.gameObject()));
    s.harness.Frame();
    EXPECT_TRUE(s.confirmPanel->activeSelf());
    // The index is the button's place in the shop row, not the weapon's type: the Colt is 0 here,
    // though its gun record is 1.
    EXPECT_EQ(s.confirm->GunIndex, 0);
    EXPECT_EQ(LocalDB::ReturnGunState(gunType::colt), gunState::readyForShop);

    // Buys through the button at GunIndex, which is why that button's shop layer is gone
    // afterwards. Up to this call the click has only opened the question, and the weapon is still
    // for sale.
    s.confirm->Yes();
    EXPECT_FALSE(s.confirmPanel->activeSelf());
    EXPECT_EQ(LocalDB::ReturnGunState(gunType::colt), gunState::open);
    EXPECT_EQ(LocalDB::PlayerCoin(), "0");
    EXPECT_FALSE(colt.ShopLayer->activeSelf());
    EXPECT_EQ(s.confirm->GunIndex, 0);  // not cleared

    // No hides the panel and buys nothing.
    s.confirmPanel->SetActive(true);
    LocalDB::PlayerCoin("1000");
    s.confirm->GetGunIndex(2);
    s.confirm->No();
    EXPECT_FALSE(s.confirmPanel->activeSelf());
    EXPECT_EQ(LocalDB::PlayerCoin(), "1000");
}

TEST(Confirm, ASecondConfirmationPanelRemovesItself) {
    MenuScene s(ShopGuns(), "0");
    // The scene's own panel has to be active for a frame first, so that it is the one holding
    // Instanse when the second arrives.
    s.confirmPanel->SetActive(true);
    s.harness.Frame();
    ASSERT_EQ(Confirm::Instanse, s.confirm);
    GameObject& other = s.harness.engine().activeScene()->CreateObject("Another confirm");
    other.AddComponent<Confirm>();
    s.harness.Frame();
    // The newcomer's whole object is removed, not just its component, and the first panel keeps
    // its place as the instance.
    EXPECT_FALSE(s.harness.engine().IsAlive(&other));
    EXPECT_EQ(Confirm::Instanse, s.confirm);
}

TEST(Confirm, TheQuestionNamesTheWeaponAndItsPrice) {
    MenuScene s(ShopGuns(), "500");
    ASSERT_NE(s.confirm, nullptr);
    ASSERT_NE(s.confirm->Question, nullptr);
    panelNavigator::Instance->ShowThisPanel(PanelsType::GroupSelectPanel);
    // The shop row: the Colt for sale, the shotgun locked, the AK47 and M4 owned.
    struct Case { size_t button; const char* question; };
    // The weapon's state chooses the sentence, and only the one for sale names a price. The panel
    // opens in all three states, even where nothing can be bought.
    for (const Case& c : {Case{0, "Buy the Colt for 100 coins?"}, Case{1, "The shotgun is not for sale yet."},
                          Case{2, "You already have the AK47."}}) {
        ASSERT_TRUE(engine::EventSystem::Current().Click(s.shop.at(c.button)->gameObject()));
        s.harness.Frame();
        EXPECT_TRUE(s.confirmPanel->activeSelf());
        EXPECT_EQ(s.confirm->Question->text, c.question);
        // Closes the panel before the next case, so the check that it is active proves that the
        // next click opened it.
        s.confirm->No();
    }
}
