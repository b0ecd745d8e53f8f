// The weapon records loader: what it reads from a good file, and every kind of broken file it
// turns away, each with the file and the field named.
#include <functional>

#include "content_fixture.h"
#include "platform/data/json.h"
#include "weapons/weapon_catalog.h"

using content_tests::NamesFileAndField;
using content_tests::TempContentFolder;
using engine::Json;

namespace {

// A document the loader takes in full. The colt stands before the tirkaman so that the order of
// the file can be told from another order, and the colt's amounts 24, 120, 0 and 12 all differ, so
// two swapped fields would show. DefaultCoinCount is a text while the other amounts are numbers.
Json GoodDocument() {
    return Json::parse(R"({
        "DefaultCoinCount": "75",
        "rewardedVideoCoins": 25,
        "InitGunList": [
            {"GunType": "colt", "DefaultAmmu": 24, "DefaultState": "readyForShop", "price": 120, "unlockGroup": 0, "AmmoPrice": 12},
            {"GunType": "tirkaman", "DefaultAmmu": 0, "DefaultState": "open", "price": 0, "unlockGroup": 0, "AmmoPrice": 0},
            {"GunType": "shotgun", "DefaultAmmu": 10, "DefaultState": "locked", "price": 300, "unlockGroup": 1, "AmmoPrice": 18},
            {"GunType": "ak47", "DefaultAmmu": 60, "DefaultState": "locked", "price": 450, "unlockGroup": 2, "AmmoPrice": 22},
            {"GunType": "m4", "DefaultAmmu": 90, "DefaultState": "locked", "price": 700, "unlockGroup": 3, "AmmoPrice": 28}
        ]})");
}

// A row pairs one change to the good document with the field and the words the loader must then
// report. The field has to match in full, the reason only in part.
struct Broken {
    const char* name;
    std::function<void(Json&)> change;  // applied to the good document
    const char* field;
    const char* reason;
};

// Relies on GoodDocument listing the colt first, which is why the rows that use it expect
// "InitGunList[0]" in the path.
Json& Colt(Json& document) { return document["InitGunList"][0]; }

// The list rows depend on the five records of GoodDocument: a colt pushed onto the end lands at
// index 5, where the repeat is reported, and erasing index 4 takes away the m4. The price of
// 5000000000 does not fit a 32-bit int, so the limit of 1000000 has to be checked before the value
// is narrowed. An unlockGroup of 4 is the first value past the last group, 3.
const Broken kBroken[] = {
    {"coin count as number", [](Json& d) { d["DefaultCoinCount"] = 50; }, "DefaultCoinCount", "must be a text"},
    {"coin count in words", [](Json& d) { d["DefaultCoinCount"] = "fifty"; }, "DefaultCoinCount",
     "\"fifty\" is not a coin count"},
    {"coin count negative", [](Json& d) { d["DefaultCoinCount"] = "-5"; }, "DefaultCoinCount", "\"-5\" is not a coin count"},
    {"coin count with fraction", [](Json& d) { d["DefaultCoinCount"] = "10.5"; }, "DefaultCoinCount",
     "is not a coin count"},
    {"coin count missing", [](Json& d) { d.erase("DefaultCoinCount"); }, "DefaultCoinCount", "missing"},
    {"video paying nothing", [](Json& d) { d["rewardedVideoCoins"] = 0; }, "rewardedVideoCoins", "0 is below 1"},
    {"video paying a fraction", [](Json& d) { d["rewardedVideoCoins"] = 20.5; }, "rewardedVideoCoins",
     "20.5 is not a whole number"},
    {"unknown weapon", [](Json& d) { Colt(d)["GunType"] = "bazooka"; }, "InitGunList[0].GunType",
     "\"bazooka\" is not a weapon"},
    {"no weapon", [](Json& d) { Colt(d)["GunType"] = "none"; }, "InitGunList[0].GunType", "\"none\" is not a weapon"},
    {"unknown state", [](Json& d) { Colt(d)["DefaultState"] = "owned"; }, "InitGunList[0].DefaultState",
     "\"owned\" is not a weapon state"},
    {"negative price", [](Json& d) { Colt(d)["price"] = -100; }, "InitGunList[0].price", "-100 is negative"},
    {"price as text", [](Json& d) { Colt(d)["price"] = "100"; }, "InitGunList[0].price", "\"100\" is not a whole number"},
    {"price beyond any balance", [](Json& d) { Colt(d)["price"] = 5000000000LL; }, "InitGunList[0].price",
     "is above 1000000"},
    {"unlocking group beyond the last", [](Json& d) { Colt(d)["unlockGroup"] = 4; }, "InitGunList[0].unlockGroup",
     "4 is above 3"},
    {"negative ammunition", [](Json& d) { Colt(d)["DefaultAmmu"] = -1; }, "InitGunList[0].DefaultAmmu", "-1 is negative"},
    {"ammunition price missing", [](Json& d) { Colt(d).erase("AmmoPrice"); }, "InitGunList[0].AmmoPrice", "missing"},
    {"misspelt field", [](Json& d) { Colt(d)["Price"] = 100; }, "InitGunList[0].Price", "is not a field of this record"},
    {"weapon listed twice", [](Json& d) { d["InitGunList"].push_back(Colt(d)); }, "InitGunList[5].GunType",
     "\"colt\" is listed twice"},
    {"weapon left out", [](Json& d) { d["InitGunList"].erase(4); }, "InitGunList", "has no record for \"m4\""},
    {"records not a list", [](Json& d) { d["InitGunList"] = Json::object(); }, "InitGunList", "must be a list"},
    {"record not an object", [](Json& d) { Colt(d) = "colt"; }, "InitGunList[0]", "must be an object"},
    {"unknown top-level field", [](Json& d) { d["coins"] = 5; }, "coins", "is not a field of this record"},
};

// An empty fixture that only carries the row. It keeps the parameterised cases out of the
// WeaponCatalog suite, whose tests are plain ones.
class WeaponCatalogRejects : public ::testing::TestWithParam<Broken> {};

}  // namespace

TEST(WeaponCatalog, ReadsTheRecordsInFileOrderWithTheCoinValues) {
    TempContentFolder temp;
    const auto file = temp.Write("weapons.json", engine::DumpJson(GoodDocument()));
    WeaponCatalog catalog;
    std::string error;
    ASSERT_TRUE(LoadWeaponCatalog(file, &catalog, &error)) << error;

    // The coin count stays a text in the catalog, as it is in the file, although the loader
    // refuses one that is not a count.
    EXPECT_EQ(catalog.DefaultCoinCount, "75");
    EXPECT_EQ(catalog.rewardedVideoCoins, 25);
    // An assertion and not an expectation, since the lines below index records 0, 1 and 4.
    ASSERT_EQ(catalog.InitGunList.size(), 5u);
    // File order is the order of the gun document's entries, not gunType order.
    const WeaponRecord& colt = catalog.InitGunList[0];
    EXPECT_EQ(colt.GunType, gunType::colt);
    EXPECT_EQ(colt.DefaultAmmu, 24);
    EXPECT_EQ(colt.DefaultState, gunState::readyForShop);
    EXPECT_EQ(colt.price, 120);
    EXPECT_EQ(colt.unlockGroup, 0);
    EXPECT_EQ(colt.AmmoPrice, 12);
    EXPECT_EQ(catalog.InitGunList[1].GunType, gunType::tirkaman);
    EXPECT_EQ(catalog.InitGunList[1].DefaultState, gunState::open);
    EXPECT_EQ(catalog.InitGunList[4].GunType, gunType::m4);
    // The last record shows that reading goes on to the end of the list with the fields still
    // matched to their weapon.
    EXPECT_EQ(catalog.InitGunList[4].unlockGroup, 3);
}

// Runs once for each row: damage a fresh good document, write it out, load it, then check both the
// message and the untouched catalog.
TEST_P(WeaponCatalogRejects, NamesTheFileAndTheField) {
    const Broken& broken = GetParam();
    Json document = GoodDocument();
    broken.change(document);
    TempContentFolder temp;
    const auto file = temp.Write("weapons.json", engine::DumpJson(document));

    WeaponCatalog catalog;
    // A value that differs from the "75" of the good document, so a loader that stored the coin
    // count before checking the records would be caught.
    catalog.DefaultCoinCount = "7";
    std::string error;
    EXPECT_FALSE(LoadWeaponCatalog(file, &catalog, &error));
    EXPECT_TRUE(NamesFileAndField(error, file, broken.field, broken.reason));
    // A rejected file leaves what the caller held alone.
    EXPECT_EQ(catalog.DefaultCoinCount, "7");
    // The repeated colt is found only after five good records, so this also shows that records
    // already read are not handed over when a later one fails.
    EXPECT_TRUE(catalog.InitGunList.empty());
}

INSTANTIATE_TEST_SUITE_P(BrokenFiles, WeaponCatalogRejects, ::testing::ValuesIn(kBroken),
                         [](const ::testing::TestParamInfo<Broken>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 // Signs are replaced as well as spaces: "unknown top-level field"
                                 // becomes "unknown_top_level_field".
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

// The text ends inside the open list. The coin count before the break is valid, yet the load is
// refused as a whole.
TEST(WeaponCatalog, RejectsATextThatIsNotJson) {
    TempContentFolder temp;
    const auto file = temp.Write("weapons.json", R"({"DefaultCoinCount": "50", "InitGunList": [)");
    WeaponCatalog catalog;
    std::string error;
    EXPECT_FALSE(LoadWeaponCatalog(file, &catalog, &error));
    EXPECT_EQ(error.rfind(file.string() + ": not JSON", 0), 0u) << error;
}

// Every place where the loader quotes the author's own text is given a huge one: a coin count, a
// weapon, a state and the name of an unknown member. The message must stay short in each case.
TEST(WeaponCatalog, AHugeBadValueIsQuotedByItsFirstEightyCharactersOnly) {
    // Ten mebibytes of one letter, so that the length of the quoted part can be checked by looking
    // for runs of x.
    const std::string huge(10 * 1024 * 1024, 'x');
    // The changes hold huge by reference, which works because it is declared before them and
    // outlives the loop.
    const std::function<void(Json&)> changes[] = {
        [&](Json& d) { d["DefaultCoinCount"] = huge; },
        [&](Json& d) { Colt(d)["GunType"] = huge; },
        [&](Json& d) { Colt(d)["DefaultState"] = huge; },
        [&](Json& d) { Colt(d)[huge] = 1; },  // a member that is no field, by its name
    };
    for (const auto& change : changes) {
        Json document = GoodDocument();
        change(document);
        // Declared inside the loop so that each file of ten mebibytes is removed before the next
        // is written.
        TempContentFolder temp;
        const auto file = temp.Write("weapons.json", engine::DumpJson(document));
        WeaponCatalog catalog;
        std::string error;
        EXPECT_FALSE(LoadWeaponCatalog(file, &catalog, &error));
        EXPECT_NE(error.find(std::string(80, 'x') + "..."), std::string::npos) << error.substr(0, 300);
        // Together with the check above this fixes the cut at exactly eighty: a run of 80 followed
        // by dots is there, and a run of 81 is nowhere in the message. The failure output is cut
        // to 300 characters so that an uncut message does not flood the log.
        EXPECT_EQ(error.find(std::string(81, 'x')), std::string::npos) << error.substr(0, 300);
        // Beyond the path, 200 characters must hold the field, the 83 of the cut text with its
        // dots, and the wording.
        EXPECT_LT(error.size(), file.string().size() + 200) << error.substr(0, 300);
    }
}
