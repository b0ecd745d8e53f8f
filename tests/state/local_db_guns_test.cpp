// LocalDB's gun inventory operations on the stored document.
#include "documents.h"
#include "platform/store/player_prefs.h"
#include "state_fixture.h"
#include "support/engine_fixture.h"

using engine::PlayerPrefs;
using state_tests::GunDocument;
using state_tests::GunRecord;
using state_tests::Heard;
using state_tests::LocalDbTest;
using state_tests::SceneGuns;

namespace {

// Starts each test with the scene's weapons, first-run levels, group 0 selected and 1000 coins.
// These plain setters announce nothing, so a test sees only the events of its own operations.
class GunsTest : public LocalDbTest {
protected:
    void SetUp() override {
        LocalDB::GunsInfo(GunDocument(SceneGuns()));
        LocalDB::GroupsLevelInfo(state_tests::kFirstRunLevelDocument);
        LocalDB::GroupNo("0");
        LocalDB::PlayerCoin("1000");
    }
};

// Works on its own copy and returns it, so expected documents can be built straight from
// SceneGuns(). Every entry of the type changes, as it does in the store.
std::vector<GunRecord> WithState(std::vector<GunRecord> guns, gunType type, gunState state) {
    for (GunRecord& g : guns) {
        if (g.type == type) g.state = state;
    }
    return guns;
}

std::vector<GunRecord> WithAmmo(std::vector<GunRecord> guns, gunType type, int ammo) {
    for (GunRecord& g : guns) {
        if (g.type == type) g.ammo = ammo;
    }
    return guns;
}

}  // namespace

TEST_F(GunsTest, DocumentKeepsCompactFormAndMemberOrderThroughReadAndWrite) {
    const std::string written = LocalDB::GunsInfo();
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    ASSERT_EQ(written.rfind(R"({"AllGuns":[{"type":)", 0), 0u);
    // Writing back the same amount rewrites the document byte for byte.
    LocalDB::SetGunAmmu(gunType::colt, "30");
    EXPECT_EQ(LocalDB::GunsInfo(), written);
    LocalDB::ChangeGunAmmu(gunType::colt, "+5");
    EXPECT_EQ(LocalDB::GunsInfo(), GunDocument(WithAmmo(SceneGuns(), gunType::colt, 35)));
    // Amounts are written as text in quotes, even after a change computed them as numbers.
    EXPECT_NE(LocalDB::GunsInfo().find(R"({"type":"colt","defaultAmmo":"35","state":"readyForShop","price":"300","GunUnlockGroup":"0","newAmmoPrice":"50"})"),
              std::string::npos);
}

TEST_F(GunsTest, ReadsOfPricesAndAmmunition) {
    EXPECT_EQ(LocalDB::ReturnCurrentGunAmmu(gunType::colt), 30);
    EXPECT_EQ(LocalDB::ReturnGunPrice(gunType::colt), 300);
    EXPECT_EQ(LocalDB::ReturnAmmoPrice(gunType::colt), 50);
    EXPECT_EQ(LocalDB::ReturnGunState(gunType::tirkaman), gunState::open);
    // Kept to show that asking for a weapon the document lacks does not add an entry for it.
    EXPECT_EQ(LocalDB::ReturnGunState(gunType::colt), gunState::readyForShop);
    // Absent from the document: locked, nothing in it, and nothing written.
    const std::string before = LocalDB::GunsInfo();
    EXPECT_EQ(LocalDB::ReturnGunState(gunType::m4), gunState::locked);
    EXPECT_EQ(LocalDB::ReturnCurrentGunAmmu(gunType::m4), 0);
    EXPECT_EQ(LocalDB::ReturnGunPrice(gunType::m4), 0);
    EXPECT_EQ(LocalDB::ReturnAmmoPrice(gunType::m4), 0);
    EXPECT_EQ(LocalDB::GunsInfo(), before);
    EXPECT_EQ(events.heard(), Heard{});
    EXPECT_EQ(Errors(), 0);
}

TEST_F(GunsTest, AmountsAreWholeNumbersAsTextOrNumberElseTheDocumentIsDamage) {
    // Mixes the accepted forms: plain text, a bare number and text with a plus sign. The entry may
    // also lack members, as it has no state and no unlock group.
    LocalDB::GunsInfo(R"({"AllGuns":[{"type":"colt","defaultAmmo":"3","price":300,"newAmmoPrice":"+12"}]})");
    EXPECT_EQ(LocalDB::ReturnCurrentGunAmmu(gunType::colt), 3);
    EXPECT_EQ(LocalDB::ReturnGunPrice(gunType::colt), 300);
    EXPECT_EQ(LocalDB::ReturnAmmoPrice(gunType::colt), 12);
    EXPECT_EQ(Errors(), 0);
    // An amount that is no whole number would read as 0: a price of "1e400" would give the
    // weapon away. Such a document is not used at all.
    for (const char* amount : {R"("lots")", R"("12.5")", R"("1e400")", R"("+-5")", "12.5", R"("99999999999")"}) {
        // The amount is pasted in as raw JSON, so the text cases bring their own quotes and 12.5
        // goes in as a number. Only the price is bad; the ammunition of 3 is readable, yet
        // changing it must fail too.
        const std::string document =
            std::string(R"({"AllGuns":[{"type":"colt","defaultAmmo":"3","price":)") + amount + "}]}";
        LocalDB::GunsInfo(document);
        LocalDB::PlayerCoin("1000");
        // The log is not cleared between rounds, so errors are counted from here: one for the
        // purchase and one for the ammunition change.
        const int errorsBefore = Errors();
        EXPECT_FALSE(LocalDB::TryBuyThisGun(gunType::colt)) << amount;
        EXPECT_FALSE(LocalDB::ChangeGunAmmu(gunType::colt, "3")) << amount;
        EXPECT_EQ(LocalDB::GunsInfo(), document);
        EXPECT_EQ(LocalDB::PlayerCoin(), "1000");
        EXPECT_EQ(Errors(), errorsBefore + 2) << amount;
    }
}

// ReturnGunNumbers must agree with the single reads on good, doubled, damaged and empty documents
// alike. It is compared with them rather than with fixed numbers, so a change to one way of
// reading has to be made in the other.
TEST_F(GunsTest, AllNumbersAtOnceAreTheOnesReadOneByOne) {
    std::vector<GunRecord> doubled = SceneGuns();
    // The second colt has other numbers, 99 rounds and an ammunition price of 1, so taking the
    // last entry instead of the first would show.
    doubled.push_back({gunType::colt, 99, gunState::locked, 5, 0, 1});
    const std::vector<std::string> documents{
        GunDocument(SceneGuns()),
        GunDocument(WithAmmo(SceneGuns(), gunType::shotgun, 4)),
        GunDocument(doubled),
        R"({"AllGuns":[{"type":"colt","defaultAmmo":"lots","price":300,"newAmmoPrice":"12.5"}]})",
        R"({"AllGuns":[]})",
        "{\"AllGuns\":[{\"type\":\"colt\"",
    };
    for (const std::string& document : documents) {
        SCOPED_TRACE(document);
        LocalDB::GunsInfo(document);
        const LocalDB::GunNumbers numbers = LocalDB::ReturnGunNumbers();
        for (int i = 0; i < 5; ++i) {
            // The arrays are indexed by the enum's value, so reordering the weapons moves their
            // slots as well.
            const gunType type = static_cast<gunType>(i);
            EXPECT_EQ(numbers.ammo[static_cast<size_t>(i)], LocalDB::ReturnCurrentGunAmmu(type)) << i;
            EXPECT_EQ(numbers.ammoPrice[static_cast<size_t>(i)], LocalDB::ReturnAmmoPrice(type)) << i;
        }
        EXPECT_EQ(LocalDB::GunsInfo(), document);
    }
    EXPECT_EQ(events.heard(), Heard{});
}

TEST_F(GunsTest, ReadsUseTheFirstEntryAndChangesEveryEntry) {
    std::vector<GunRecord> guns = SceneGuns();
    // A duplicate that differs from the first colt in ammunition, state and price: reads must give
    // 30 and 300, not 99 and 5.
    guns.push_back({gunType::colt, 99, gunState::locked, 5, 0, 1});
    LocalDB::GunsInfo(GunDocument(guns));
    EXPECT_EQ(LocalDB::ReturnCurrentGunAmmu(gunType::colt), 30);
    EXPECT_EQ(LocalDB::ReturnGunPrice(gunType::colt), 300);
    LocalDB::SetGunAmmu(gunType::colt, "7");
    LocalDB::ChangeGunState(gunType::colt, gunState::open);
    // Index 1 is the scene's colt and the last entry its duplicate; both must carry the new amount
    // and state.
    guns[1].ammo = guns.back().ammo = 7;
    guns[1].state = guns.back().state = gunState::open;
    EXPECT_EQ(LocalDB::GunsInfo(), GunDocument(guns));
}

// Two conditions have to hold at once: the weapon's group is the selected one, and that group is
// open. Each locked case breaks at least one of them, and the document must stay untouched until
// both hold.
TEST_F(GunsTest, LockedWeaponBecomesBuyableOnlyWithItsGroupSelectedAndOpen) {
    // The shotgun unlocks with group 1.
    state_tests::LevelValues levels = state_tests::FirstRunLevels();
    const std::string groupOneClosed = state_tests::kFirstRunLevelDocument;
    // Winning every level of group 0 is what opens group 1.
    state_tests::WinGroup(levels, 0, "50");
    const std::string groupOneOpen = state_tests::LevelDocument(levels);

    struct Case {
        const char* name;
        std::string levels;
        const char* groupNo;
    };
    const Case staysLocked[] = {
        {"group 1 closed, group 1 selected", groupOneClosed, "1"},
        {"group 1 open, group 0 selected", groupOneOpen, "0"},
        {"group 1 open, group 2 selected", groupOneOpen, "2"},
    };
    const std::string document = LocalDB::GunsInfo();
    for (const Case& c : staysLocked) {
        SCOPED_TRACE(c.name);
        LocalDB::GroupsLevelInfo(c.levels);
        LocalDB::GroupNo(c.groupNo);
        EXPECT_EQ(LocalDB::ReturnGunState(gunType::shotgun), gunState::locked);
        EXPECT_EQ(LocalDB::GunsInfo(), document);
        EXPECT_EQ(events.heard(), Heard{});
    }

    LocalDB::GroupsLevelInfo(groupOneOpen);
    LocalDB::GroupNo("1");
    // Asking for the state is not a plain read here. It finds the weapon locked with both
    // conditions met, stores readyForShop and announces the button change once.
    EXPECT_EQ(LocalDB::ReturnGunState(gunType::shotgun), gunState::readyForShop);
    EXPECT_EQ(LocalDB::GunsInfo(), GunDocument(WithState(SceneGuns(), gunType::shotgun, gunState::readyForShop)));
    EXPECT_EQ(events.heard(), Heard{"UI GunBtn "});
    // Asking again reads the stored state; nothing more is announced.
    EXPECT_EQ(LocalDB::ReturnGunState(gunType::shotgun), gunState::readyForShop);
    EXPECT_EQ(events.heard(), Heard{"UI GunBtn "});
}

// The fixture has selected group 0 already, so the first question about the weapon is enough to
// make it buyable.
TEST_F(GunsTest, WeaponOfGroupZeroUnlocksAsSoonAsGroupZeroIsSelected) {
    // First-run progress: only group 0 is open, and it always is.
    EXPECT_EQ(LocalDB::ReturnGunState(gunType::ak47), gunState::readyForShop);
    EXPECT_EQ(events.heard(), Heard{"UI GunBtn "});
}

// The listener asks for the state from inside the announcement that the first question sets off.
// The change must be stored by then; otherwise the inner call would find the weapon locked,
// announce again and recurse without end.
TEST_F(GunsTest, ListenerAskingAgainSeesTheStoredChange) {
    struct Button {
        // Starts as a value the answer can't be, so the last check also proves that Refresh ran.
        gunState seen = gunState::open;
        void Refresh(UIType, const std::string&) { seen = LocalDB::ReturnGunState(gunType::ak47); }
    } button;
    LocalDB::OnUIChanged.Add(&button, &Button::Refresh);
    EXPECT_EQ(LocalDB::ReturnGunState(gunType::ak47), gunState::readyForShop);
    LocalDB::OnUIChanged.Remove(&button, &Button::Refresh);
    EXPECT_EQ(button.seen, gunState::readyForShop);
}

// The announcement does not depend on a matching entry: listeners are told although no byte of the
// document changes.
TEST_F(GunsTest, ChangeGunStateStoresAndAnnouncesEvenForAnAbsentWeapon) {
    const std::string before = LocalDB::GunsInfo();
    LocalDB::ChangeGunState(gunType::m4, gunState::open);
    EXPECT_EQ(LocalDB::GunsInfo(), before);
    EXPECT_EQ(events.heard(), Heard{"UI GunBtn "});
}

// ChangeGunAmmu adds to the stored amount and announces it; SetGunAmmu replaces the amount
// silently. Neither goes below 0: a shot at 0 stays at 0, and setting -5 stores 0. A purchase of
// ten on top of 5 gives 15.
TEST_F(GunsTest, AmmunitionChanges) {
    struct Case {
        const char* name;
        bool (*run)(gunType, std::string_view);
        int stored;
        const char* amount;
        int expected;
        bool announced;
    };
    const Case cases[] = {
        {"shot at 0 stays 0", &LocalDB::ChangeGunAmmu, 0, "-1", 0, true},
        {"shot", &LocalDB::ChangeGunAmmu, 5, "-1", 4, true},
        {"purchase of ten", &LocalDB::ChangeGunAmmu, 5, "10", 15, true},
        {"set below zero stores 0", &LocalDB::SetGunAmmu, 5, "-5", 0, false},
        {"set at level start", &LocalDB::SetGunAmmu, 5, "30", 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalDB::GunsInfo(GunDocument(WithAmmo(SceneGuns(), gunType::colt, c.stored)));
        events.Clear();
        c.run(gunType::colt, c.amount);
        EXPECT_EQ(LocalDB::GunsInfo(), GunDocument(WithAmmo(SceneGuns(), gunType::colt, c.expected)));
        EXPECT_EQ(events.heard(), c.announced ? Heard{"BuyAmmo colt"} : Heard{});
    }
}

TEST_F(GunsTest, AmmunitionOfAnAbsentWeaponLeavesTheDocumentButStillAnnounces) {
    const std::string before = LocalDB::GunsInfo();
    LocalDB::ChangeGunAmmu(gunType::m4, "10");
    LocalDB::SetGunAmmu(gunType::m4, "10");
    EXPECT_EQ(LocalDB::GunsInfo(), before);
    // One entry for two calls, as only ChangeGunAmmu announces.
    EXPECT_EQ(events.heard(), Heard{"BuyAmmo m4"});
}

TEST_F(GunsTest, AmountThatIsNotAnIntegerChangesNothing) {
    const std::string before = LocalDB::GunsInfo();
    // The whole text has to be an integer that fits: a leading space, a fraction, an empty text
    // and a number beyond the int range are all refused.
    for (const char* amount : {"abc", "", "1.5", " 1", "99999999999"}) {
        SCOPED_TRACE(amount);
        log.Clear();
        LocalDB::ChangeGunAmmu(gunType::colt, amount);
        LocalDB::SetGunAmmu(gunType::colt, amount);
        EXPECT_EQ(LocalDB::GunsInfo(), before);
        // One error from each of the two calls, with the log cleared in every round.
        EXPECT_EQ(Errors(), 2);
    }
    EXPECT_EQ(events.heard(), Heard{});
}

TEST_F(GunsTest, PurchaseAtExactlyThePriceAndOneCoinShort) {
    // The colt costs 300, so 299 is the highest balance that must be refused. A refusal leaves
    // weapon, coins and listeners alone.
    LocalDB::PlayerCoin("299");
    const std::string before = LocalDB::GunsInfo();
    EXPECT_FALSE(LocalDB::TryBuyThisGun(gunType::colt));
    EXPECT_EQ(LocalDB::GunsInfo(), before);
    EXPECT_EQ(LocalDB::PlayerCoin(), "299");
    EXPECT_EQ(events.heard(), Heard{});

    LocalDB::PlayerCoin("300");
    EXPECT_TRUE(LocalDB::TryBuyThisGun(gunType::colt));
    // The weapon is open by now, so asking for its state adds no announcement to the list checked
    // below.
    EXPECT_EQ(LocalDB::ReturnGunState(gunType::colt), gunState::open);
    EXPECT_EQ(LocalDB::PlayerCoin(), "0");
    // Outside the level scene there is no weapon change to announce.
    EXPECT_EQ(events.heard(), (Heard{"UI GunBtn ", "UI playerCoin 0"}));
}

// The active scene decides whether a purchase also announces a weapon change. Under "Menu new" it
// ends with the coins; under "Main" GunChanged follows, after the weapon and the balance have been
// stored and announced.
TEST_F(GunsTest, PurchaseInTheLevelSceneAnnouncesTheWeaponLast) {
    testing_support::EngineHarness harness;
    harness.engine().RegisterScene("Main", [](engine::Scene&) {});
    harness.engine().RegisterScene("Menu new", [](engine::Scene&) {});

    harness.engine().LoadScene("Menu new");
    EXPECT_TRUE(LocalDB::TryBuyThisGun(gunType::colt));
    EXPECT_EQ(events.heard(), (Heard{"UI GunBtn ", "UI playerCoin 700"}));

    events.Clear();
    harness.engine().LoadScene("Main");
    EXPECT_TRUE(LocalDB::TryBuyThisGun(gunType::tirkaman));
    // The balance stays at 700 because the tirkaman costs nothing, but it is announced all the
    // same.
    EXPECT_EQ(events.heard(), (Heard{"UI GunBtn ", "UI playerCoin 700", "GunChanged tirkaman ''"}));
}

TEST_F(GunsTest, PurchaseIgnoresTheCurrentStateAndAnAbsentWeaponCannotBeBought) {
    // Offering only buyable weapons is the shop's business, not the store's.
    EXPECT_TRUE(LocalDB::TryBuyThisGun(gunType::shotgun));
    EXPECT_EQ(LocalDB::PlayerCoin(), "200");
    events.Clear();
    // An absent weapon reads as price 0, which 200 coins would cover, so its absence has to be a
    // refusal of its own.
    EXPECT_FALSE(LocalDB::TryBuyThisGun(gunType::m4));
    EXPECT_EQ(LocalDB::PlayerCoin(), "200");
    EXPECT_EQ(events.heard(), Heard{});
}

TEST_F(GunsTest, PurchaseWithAnUnreadableBalanceOrANegativePriceFails) {
    const std::string before = LocalDB::GunsInfo();
    // An empty balance is no integer, so there is nothing to compare the price with, and the
    // purchase fails with an error.
    LocalDB::PlayerCoin("");
    EXPECT_FALSE(LocalDB::TryBuyThisGun(gunType::colt));
    LocalDB::PlayerCoin("1000");
    // A price of -300 would pass the comparison and raise the balance to 1300, so it has to be
    // refused before any subtraction.
    LocalDB::GunsInfo(GunDocument({{gunType::colt, 30, gunState::readyForShop, -300, 0, 50}}));
    const std::string negative = LocalDB::GunsInfo();
    EXPECT_FALSE(LocalDB::TryBuyThisGun(gunType::colt));
    EXPECT_EQ(LocalDB::PlayerCoin(), "1000");
    EXPECT_EQ(LocalDB::GunsInfo(), negative);
    EXPECT_EQ(events.heard(), Heard{});
    // One for each of the two refusals.
    EXPECT_EQ(Errors(), 2);
}

TEST_F(GunsTest, UnknownStateTextCountsAsLocked) {
    // State names are matched by case: "Open" is not "open". The weapon stays locked even though
    // group 0 is selected and open.
    LocalDB::GunsInfo(R"({"AllGuns":[{"type":"colt","state":"Open"}]})");
    EXPECT_EQ(LocalDB::ReturnGunState(gunType::colt), gunState::locked);
    EXPECT_EQ(Errors(), 1);
}

// Uses the base fixture, because GunsTest would store a readable document first. Reads fall back
// to locked or 0, changes do nothing, and the stored text must come through as it was, so that a
// damaged document is never overwritten by an empty one.
TEST_F(LocalDbTest, GunOperationsOnAnUnreadableDocumentWriteAndAnnounceNothing) {
    struct Document {
        const char* name;
        std::optional<std::string> text;
    };
    const Document documents[] = {
        {"missing", std::nullopt},
        {"not JSON", "{\"AllGuns\":[{\"type\":\"colt\""},
        {"no AllGuns", R"({"AllGroups":[]})"},
        {"AllGuns not an array", R"({"AllGuns":{"type":"colt"}})"},
        {"not an object", R"(["AllGuns"])"},
    };
    LocalDB::PlayerCoin("1000");
    LocalDB::GroupNo("0");
    for (const Document& d : documents) {
        SCOPED_TRACE(d.name);
        // Removes the previous round's text, which the "missing" case would otherwise find.
        engine::PlayerPrefs::DeleteKey("GunsInfo");
        if (d.text) LocalDB::GunsInfo(*d.text);
        log.Clear();

        EXPECT_EQ(LocalDB::ReturnGunState(gunType::colt), gunState::locked);
        EXPECT_EQ(LocalDB::ReturnCurrentGunAmmu(gunType::colt), 0);
        EXPECT_EQ(LocalDB::ReturnGunPrice(gunType::colt), 0);
        EXPECT_EQ(LocalDB::ReturnAmmoPrice(gunType::colt), 0);
        LocalDB::ChangeGunState(gunType::colt, gunState::open);
        EXPECT_FALSE(LocalDB::TryBuyThisGun(gunType::colt));
        LocalDB::ChangeGunAmmu(gunType::colt, "-1");
        LocalDB::SetGunAmmu(gunType::colt, "5");

        // No operation may create the document when the key is absent.
        EXPECT_EQ(engine::PlayerPrefs::HasKey("GunsInfo"), d.text.has_value());
        EXPECT_EQ(LocalDB::GunsInfo(), d.text.value_or(""));
        EXPECT_EQ(LocalDB::PlayerCoin(), "1000");
        EXPECT_EQ(events.heard(), Heard{});
        // Four reads and four changes, each logging one error.
        EXPECT_EQ(Errors(), 8);
    }
}

// Checks three further events of a purchase. OnGunBought comes first, OnGunBoughtDuringLevel
// follows only in the level scene, and OnProgressChanged closes the sequence.
TEST_F(GunsTest, APurchaseSetsOffItsEffectsInOrderAndARefusedOneNone) {
    // What a purchase sets off beyond the store, as its listeners hear it.
    struct PurchaseSteps {
        Heard heard;
        void Bought(gunType weapon) { heard.push_back("Bought " + std::string(Name(weapon))); }
        void InLevel(gunType weapon) { heard.push_back("InLevel " + std::string(Name(weapon))); }
        void Progress() { heard.push_back("Progress"); }
    } steps;
    // Registered last-step first, so that only the store's raise order can put them in order.
    LocalDB::OnProgressChanged.Add(&steps, &PurchaseSteps::Progress);
    LocalDB::OnGunBoughtDuringLevel.Add(&steps, &PurchaseSteps::InLevel);
    LocalDB::OnGunBought.Add(&steps, &PurchaseSteps::Bought);

    testing_support::EngineHarness harness;
    harness.engine().RegisterScene("Main", [](engine::Scene&) {});
    harness.engine().RegisterScene("Menu new", [](engine::Scene&) {});
    harness.engine().LoadScene("Menu new");
    EXPECT_TRUE(LocalDB::TryBuyThisGun(gunType::colt));
    // Bought in the menu, so the step for the level is left out.
    EXPECT_EQ(steps.heard, (Heard{"Bought colt", "Progress"}));

    steps.heard.clear();
    harness.engine().LoadScene("Main");
    EXPECT_TRUE(LocalDB::TryBuyThisGun(gunType::tirkaman));
    EXPECT_EQ(steps.heard, (Heard{"Bought tirkaman", "InLevel tirkaman", "Progress"}));

    steps.heard.clear();
    // The shotgun costs 800, so with no coins the purchase is refused and none of the three events
    // is raised.
    LocalDB::PlayerCoin("0");
    EXPECT_FALSE(LocalDB::TryBuyThisGun(gunType::shotgun));
    EXPECT_EQ(steps.heard, Heard{});

    // The events are static and outlive the local listener. Left registered, it would be called by
    // a later purchase after its lifetime has ended.
    LocalDB::OnGunBought.Remove(&steps, &PurchaseSteps::Bought);
    LocalDB::OnGunBoughtDuringLevel.Remove(&steps, &PurchaseSteps::InLevel);
    LocalDB::OnProgressChanged.Remove(&steps, &PurchaseSteps::Progress);
}
