// Texts and buttons bound to stored values through the store's change events.
#include <gtest/gtest.h>

#include "hud_fixture.h"
#include "weapons/event_base_text.h"
#include "platform/ui/ui_factory.h"

using hud_tests::LevelSceneTest;

namespace {

// The member initialisers read the counts at the moment of construction. An object made earlier is
// therefore a snapshot, and a fresh ListenerCounts{} is the present state; the defaulted
// comparison checks all four events together.
struct ListenerCounts {
    size_t ui = LocalDB::OnUIChanged.Count();
    size_t buyAmmo = LocalDB::OnBuyAmmo.Count();
    size_t gun = LocalDB::OnGunChanged.Count();
    size_t ammu = LocalDB::OnAmmuChanged.Count();
    bool operator==(const ListenerCounts&) const = default;
};

}  // namespace

TEST_F(LevelSceneTest, ABoundCoinTextFollowsAPurchaseAtOnce) {
    StartLevel();
    PressStart();
    engine::GameObject* coins = engine::GameObject::Find("TotalCoins");
    ASSERT_NE(coins, nullptr);
    engine::Text& text = *coins->GetComponent<engine::Text>();

    // A rewarded video pays, then a weapon is bought: no frame passes in between.
    LocalDB::ChangePlayerCoin("+2000");
    // With no frame run since the payment, a periodic refresh cannot have written this text; it
    // must have come through the change event.
    EXPECT_EQ(text.text, LocalDB::PlayerCoin());
    const std::string before = LocalDB::PlayerCoin();
    // The test takes the first weapon that is for sale instead of naming one, so it does not
    // depend on which weapon the content offers first. The value none marks that nothing was
    // found.
    gunType forSale = gunType::none;
    for (gunType type : {gunType::colt, gunType::shotgun, gunType::ak47, gunType::m4}) {
        if (LocalDB::ReturnGunState(type) == gunState::readyForShop) {
            forSale = type;
            break;
        }
    }
    ASSERT_NE(forSale, gunType::none) << "a weapon for sale at the first level";
    ASSERT_TRUE(LocalDB::TryBuyThisGun(forSale));
    // The balance must really have moved, otherwise the next check would also pass with a text
    // that was never updated.
    EXPECT_NE(LocalDB::PlayerCoin(), before);
    EXPECT_EQ(text.text, LocalDB::PlayerCoin());
}

// The store is declared before the engine harness, so it is built first and destroyed last, and
// objects that unregister during the engine's teardown still find it. The two pointers refer to
// objects inside the loaded scene and own nothing.
struct BoundTextTest : ::testing::Test {
    testing_support::TempStore store;
    testing_support::EngineHarness h;
    engine::Text* text = nullptr;
    EventBaseText* binding = nullptr;

    void Build(UIType kind, gunType weapon) {
        // The builder runs when the scene is loaded, and again at each reload, so it copies kind
        // and weapon and sets both pointers anew each time.
        h.engine().RegisterScene("Bound", [this, kind, weapon](engine::Scene& scene) {
            engine::GameObject& canvas = engine::ui::CreateCanvas(scene, "Canvas");
            engine::GameObject& label = engine::ui::CreateElement(scene, "Label", canvas);
            text = &engine::ui::AddText(label, "");
            // The label is switched off before the binding is added, so the binding is not enabled
            // until a test activates the label. By then its kind and weapon are set, and the test
            // can count listeners before and after.
            label.SetActive(false);
            binding = &label.AddComponent<EventBaseText>();
            binding->MyUiType = kind;
            binding->gunType = weapon;
        });
        h.engine().LoadScene("Bound");
    }
};

TEST_F(BoundTextTest, TheSlingshotsAmmunitionTextRegistersNothingAndShowsNothing) {
    LocalDB::GunsInfo(R"({"AllGuns":[{"type":"tirkaman","defaultAmmo":"20","state":"open","price":"0",)"
                      R"("GunUnlockGroup":"0","newAmmoPrice":"0"}]})");
    Build(UIType::GunAmmu, gunType::tirkaman);
    const ListenerCounts before;
    binding->gameObject().SetActive(true);
    EXPECT_EQ(ListenerCounts{}, before);
    EXPECT_EQ(text->text, "");
    // The event carries the slingshot's own type, so a listener filtering by weapon would have
    // accepted it. The text staying empty confirms that nothing is registered.
    LocalDB::OnAmmuChanged.Raise(gunType::tirkaman, "7");
    EXPECT_EQ(text->text, "");
}

TEST_F(BoundTextTest, AFirearmsAmmunitionTextListensOnlyWhileEnabledAndReadsAfreshWhenEnabled) {
    LocalDB::GunsInfo(R"({"AllGuns":[{"type":"colt","defaultAmmo":"30","state":"open","price":"300",)"
                      R"("GunUnlockGroup":"0","newAmmoPrice":"50"}]})");
    Build(UIType::GunAmmu, gunType::colt);
    // This count is taken after the scene is built but before the label is active, so the
    // difference of one is this binding alone.
    const size_t listeners = LocalDB::OnAmmuChanged.Count();
    binding->gameObject().SetActive(true);
    EXPECT_EQ(LocalDB::OnAmmuChanged.Count(), listeners + 1);
    EXPECT_EQ(text->text, "30");
    LocalDB::OnAmmuChanged.Raise(gunType::m4, "99");
    EXPECT_EQ(text->text, "30");
    LocalDB::OnAmmuChanged.Raise(gunType::colt, "12");
    EXPECT_EQ(text->text, "12");

    binding->gameObject().SetActive(false);
    EXPECT_EQ(LocalDB::OnAmmuChanged.Count(), listeners);
    LocalDB::OnAmmuChanged.Raise(gunType::colt, "5");
    EXPECT_EQ(text->text, "12");
    binding->gameObject().SetActive(true);
    // Raising the event announced 12 and 5 without changing the stored ammunition, which is still
    // the default of 30. Enabling reads the store, so 30 replaces the last announced value.
    EXPECT_EQ(text->text, "30");
    h.engine().LoadScene("Bound");  // the old scene's binding is destroyed with it
    EXPECT_EQ(LocalDB::OnAmmuChanged.Count(), listeners);
}

TEST_F(BoundTextTest, AScoreTextShowsWhicheverScoreWasAnnouncedLast) {
    LocalDB::PlayerScore("300");
    LocalDB::CurrentLevelScore("40");
    Build(UIType::playerScore, gunType::none);
    binding->gameObject().SetActive(true);
    EXPECT_EQ(text->text, "300");
    // The stored level score of 40 plus 5 is announced as 45, and the text shows it although it is
    // bound to playerScore and had been showing 300.
    LocalDB::ChangeCurrentPlayerScore("+5");
    EXPECT_EQ(text->text, "45");
    LocalDB::ChangePlayerCoin("+5");  // another kind leaves it alone
    EXPECT_EQ(text->text, "45");
    LocalDB::SetPlayerScore("310");
    EXPECT_EQ(text->text, "310");
}

TEST_F(LevelSceneTest, AWeaponBoughtOnTheMissionPanelRefreshesItsLevelButtonAndTheCoins) {
    // The coins are paid in before the level starts so that the price is covered. Start is not
    // pressed in this test, so the level stays paused by the mission panel throughout.
    LocalDB::ChangePlayerCoin("+5000");
    StartLevel();
    engine::GameObject* shop = engine::GameObject::Find("Shop_colt");
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(LocalDB::ReturnGunState(gunType::colt), gunState::readyForShop);
    engine::EventSystem& events = engine::EventSystem::Current();
    ASSERT_TRUE(events.Click(*shop));
    // The click is followed by one frame before the panel is checked, and the same is done after
    // Yes.
    h.Frame();
    ASSERT_TRUE(PanelShown(PanelsType::ConfirmPanel));
    engine::GameObject* yes = engine::GameObject::Find("Yes");
    ASSERT_NE(yes, nullptr);
    ASSERT_TRUE(events.Click(*yes));
    h.Frame();
    EXPECT_EQ(LocalDB::ReturnGunState(gunType::colt), gunState::open);
    EXPECT_FALSE(PanelShown(PanelsType::ConfirmPanel));

    // The level's colt button now offers ammunition instead of the sale, and the coins show the
    // balance after the price, without waiting for the display's refresh (the level is paused).
    engine::GameObject* button = engine::GameObject::Find("GunButton_colt");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->transform().Find("ShopLayer")->gameObject().activeSelf());
    EXPECT_TRUE(button->transform().Find("AmmoField")->gameObject().activeSelf());
    EXPECT_EQ(engine::GameObject::Find("TotalCoins")->GetComponent<engine::Text>()->text, LocalDB::PlayerCoin());
}
