// The weapon records and coin values the game ships, and the economy they make: the slingshot
// is free, the colt is for sale from the start, the other firearms open with groups 1 to 3,
// and rewarded videos pay for all of it at a fair pace.
#include <gtest/gtest.h>

#include "platform/data/int_parse.h"
#include "weapons/weapon_catalog.h"

namespace {

const std::filesystem::path kWeaponsFile = std::filesystem::path(FF_CONTENT_DIR) / "weapons.json";

class ShippedWeapons : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(LoadWeaponCatalog(kWeaponsFile, &catalog, &error)) << error;
        ASSERT_EQ(catalog.InitGunList.size(), 5u);
    }
    const WeaponRecord& Record(gunType type) const {
        for (const WeaponRecord& record : catalog.InitGunList) {
            if (record.GunType == type) return record;
        }
        throw std::logic_error("no record");
    }
    int StartingCoins() const { return engine::ParseInt(catalog.DefaultCoinCount).value_or(-1); }
    // Videos a player with the starting coins watches before the price is covered.
    int VideosFor(int price) const {
        const int missing = price - StartingCoins();
        return missing <= 0 ? 0 : (missing + catalog.rewardedVideoCoins - 1) / catalog.rewardedVideoCoins;
    }
    WeaponCatalog catalog;
};

}  // namespace

TEST_F(ShippedWeapons, EachWeaponStartsWhereTheGameExpectsIt) {
    const WeaponRecord& slingshot = Record(gunType::tirkaman);
    EXPECT_EQ(slingshot.DefaultState, gunState::open);
    EXPECT_EQ(slingshot.price, 0);

    const WeaponRecord& colt = Record(gunType::colt);
    EXPECT_EQ(colt.DefaultState, gunState::readyForShop);

    const gunType lockedOnes[] = {gunType::shotgun, gunType::ak47, gunType::m4};
    for (int i = 0; i < 3; ++i) {
        const WeaponRecord& record = Record(lockedOnes[i]);
        EXPECT_EQ(record.DefaultState, gunState::locked) << Name(record.GunType);
        EXPECT_EQ(record.unlockGroup, i + 1) << Name(record.GunType);
    }
    // Each firearm costs more than the one before it, and starts with rounds to fire.
    const gunType firearms[] = {gunType::colt, gunType::shotgun, gunType::ak47, gunType::m4};
    for (int i = 0; i < 4; ++i) {
        EXPECT_GT(Record(firearms[i]).DefaultAmmu, 0) << Name(firearms[i]);
        if (i > 0) {
            EXPECT_GT(Record(firearms[i]).price, Record(firearms[i - 1]).price) << Name(firearms[i]);
        }
    }
}

TEST_F(ShippedWeapons, RewardedVideosPayForTheArsenalAtAFairPace) {
    ASSERT_GE(StartingCoins(), 0);
    EXPECT_EQ(catalog.rewardedVideoCoins, 20);
    // A new player cannot buy the colt outright, but gets it after a few videos.
    EXPECT_LT(StartingCoins(), Record(gunType::colt).price);
    EXPECT_LE(VideosFor(Record(gunType::colt).price), 3);
    // One video always covers a pack of ten rounds, for any firearm.
    for (const WeaponRecord& record : catalog.InitGunList) {
        if (record.GunType == gunType::tirkaman) continue;
        EXPECT_GT(record.AmmoPrice, 0) << Name(record.GunType);
        EXPECT_LE(record.AmmoPrice, catalog.rewardedVideoCoins) << Name(record.GunType);
    }
    // The M4 is a long-term goal, not an endless grind.
    EXPECT_LE(VideosFor(Record(gunType::m4).price), 40);
}
