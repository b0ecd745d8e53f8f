// The weapons' authored values: the game's own file loads and gives distinct weapons; a damaged
// file is refused with the field named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/data/json.h"
#include "weapons/firearm_catalog.h"
#include "support/temp_store.h"

namespace {

// FF_CONTENT_DIR is set by the build, so both tests read the content folder of the source being
// built and not a copy made for them.
std::filesystem::path ContentFile() { return std::filesystem::path(FF_CONTENT_DIR) / "firearms.json"; }

// Reports no failure itself: a file that cannot be opened gives an empty text, and text that does
// not parse gives a default Json.
engine::Json ReadContent() {
    std::ifstream in(ContentFile());
    // The extra parentheses round the first iterator keep this line from being read as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return engine::ParseJson(text).value_or(engine::Json());
}

}  // namespace

TEST(FirearmCatalog, TheGamesWeaponsFeelDistinct) {
    FirearmCatalog catalog;
    std::string error;
    ASSERT_TRUE(LoadFirearmCatalog(ContentFile(), &catalog, &error)) << error;
    // The positions can be relied on because the loader refuses swapped entries, as the "weapons
    // out of order" case below shows. The ASSERT above ends the test before an index is used on a
    // catalog that did not load.
    const auto& colt = catalog.weapons[1].firearm;
    const auto& shotgun = catalog.weapons[2].firearm;
    const auto& ak47 = catalog.weapons[3].firearm;
    const auto& m4 = catalog.weapons[4].firearm;
    EXPECT_EQ(catalog.weapons[0].tag, "Tirkaman");
    EXPECT_EQ(catalog.weapons[2].tag, "TwoBarrle");
    EXPECT_TRUE(ak47.RepeatGun);
    EXPECT_TRUE(m4.RepeatGun);
    EXPECT_FALSE(colt.RepeatGun);
    EXPECT_FALSE(shotgun.RepeatGun);
    // The shotgun: slow to fire again, kicks hardest and is slowest to raise.
    EXPECT_GT(shotgun.delayBetweenShots, 3.0f * colt.delayBetweenShots);
    EXPECT_GT(shotgun.winceAmount, 2.0f * colt.winceAmount);
    EXPECT_GT(catalog.weapons[2].LoadTime, catalog.weapons[1].LoadTime);
    // Each firearm has its own shot sound, none of the numbers with a fixed use.
    for (int fixed : {0, 1, 4, 5, 9, 10, 11, 12, 13, 14, 15, 16}) {
        for (const auto* f : {&colt, &shotgun, &ak47, &m4}) EXPECT_NE(f->SndIndex, fixed);
    }
    EXPECT_GE(catalog.slingshot.stones, 4);
}

TEST(FirearmCatalog, ADamagedFileIsRefusedNamingTheField) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because none of the lambdas captures anything.
        void (*damage)(engine::Json&);
        const char* field;
    };
    // Each case damages one thing. Swapping entries 1 and 2 puts both out of place, and the error
    // is expected to name the first, weapons[1].type.
    const std::vector<Case> cases{
        {"missing delay", [](engine::Json& j) { j["weapons"][1]["firearm"].erase("delayBetweenShots"); },
         "weapons[1].firearm.delayBetweenShots"},
        {"weapons out of order", [](engine::Json& j) { std::swap(j["weapons"][1], j["weapons"][2]); }, "weapons[1].type"},
        {"a layer beyond 31", [](engine::Json& j) { j["weapons"][3]["firearm"]["GunShotLayers"] = {40}; },
         "weapons[3].firearm.GunShotLayers"},
        {"an empty pool", [](engine::Json& j) { j["slingshot"]["stones"] = 0; }, "slingshot.stones"},
        {"a text for a number", [](engine::Json& j) { j["weapons"][4]["Ammu"] = "100"; }, "weapons[4].Ammu"},
    };
    const std::filesystem::path folder = testing_support::MakeTempFolder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read anew for each case, so one case's damage does not carry over into the next.
        engine::Json document = ReadContent();
        c.damage(document);
        const std::filesystem::path file = folder / "firearms.json";
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the loader opens the file. Opening it also empties what the previous case wrote.
        std::ofstream(file) << engine::DumpJson(document);
        FirearmCatalog catalog;
        // A marker value set before the load: if the loader filled the catalog before finding the
        // damage, 99 would be gone.
        catalog.slingshot.stones = 99;
        std::string error;
        EXPECT_FALSE(LoadFirearmCatalog(file, &catalog, &error));
        // A substring is enough, so the message may add its own words round the field's path.
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
        EXPECT_EQ(catalog.slingshot.stones, 99);  // nothing taken from a refused file
    }
    std::filesystem::remove_all(folder);
}
