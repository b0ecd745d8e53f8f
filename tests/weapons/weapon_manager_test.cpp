// The weapon manager: level ammunition, the change between weapons and the fire button.
#include <gtest/gtest.h>

#include "state/local_db.h"
#include "weapons_fixture.h"

using namespace weapons_testing;
using engine::Vector3;

namespace {

float AngleX(engine::GameObject& object) {
    float x = object.transform().localEulerAngles().x;
    return x > 180.0f ? x - 360.0f : x;
}

}  // namespace

TEST(GunManager, LevelStartSetsEveryWeaponsAmmunitionAndCapturesThePoses) {
    WeaponScene s;
    GunManager& m = s.AddManager();
    s.weapon(gunType::colt).transform().SetLocalEulerAngles({10.0f, 20.0f, 0.0f});
    s.Frame();
    EXPECT_TRUE(s.log().Contains("InitDeffaultGun"));
    for (int i = 1; i < 5; ++i) EXPECT_EQ(s.Ammo(static_cast<gunType>(i)), 10 * i);
    EXPECT_NEAR(m.GuunList[1].UpLocalEU.x, 10.0f, 1e-3f);
    EXPECT_NEAR(m.GuunList[1].DownLocalEu.x, 100.0f, 1e-3f);
    EXPECT_NEAR(m.GuunList[1].DownLocalEu.y, 20.0f, 1e-3f);
}

TEST(GunManager, SelectingTheWeaponInHandDoesNothing) {
    WeaponScene s;
    GunManager& m = s.AddManager();
    s.Frame();
    m.ShowThisGun(0);
    EXPECT_FALSE(m.Changing);
    EXPECT_TRUE(s.slingshotObject->activeSelf());
}

// A change lowers the old weapon for its LoadTime at its LoadSpeed, then raises the new one for
// the new one's LoadTime at the new one's LoadSpeed; both halves round up to whole frames.
TEST(GunManager, ChangeTakesBothLoadTimesAndRaisesAtTheIncomingLoadSpeed) {
    WeaponScene s;
    GunManager& m = s.AddManager();
    m.GuunList[0].LoadTime = 0.255f;  // 15.3 frames: 16 lowering steps
    m.GuunList[0].LoadSpeed = 12.0f;
    m.GuunList[1].LoadTime = 0.145f;  // 8.7 frames: 9 raising steps
    m.GuunList[1].LoadSpeed = 16.0f;
    s.Frame();

    m.ShowThisGun(1);
    EXPECT_TRUE(m.Changing);
    EXPECT_EQ(m.lastSelectedGun, 1);
    // The first lowering step is taken at once: 0 towards 90 by 1/60 * 12.
    EXPECT_NEAR(AngleX(*s.slingshotObject), 18.0f, 0.01f);
    s.Frames(15);
    EXPECT_TRUE(s.slingshotObject->activeSelf());
    EXPECT_FALSE(s.weapon(gunType::colt).activeSelf());
    s.Frame();  // the lowering time is over: the weapons swap and the raising starts
    EXPECT_FALSE(s.slingshotObject->activeSelf());
    EXPECT_NEAR(AngleX(*s.slingshotObject), 90.0f, 0.01f);
    ASSERT_TRUE(s.weapon(gunType::colt).activeSelf());
    // 90 towards 0 by 1/60 * 16 (the incoming weapon's speed, not the outgoing 12).
    EXPECT_NEAR(AngleX(s.weapon(gunType::colt)), 90.0f - 24.0f, 0.01f);
    s.Frames(8);
    EXPECT_TRUE(m.Changing);
    s.Frame();
    EXPECT_FALSE(m.Changing);
    EXPECT_NEAR(AngleX(s.weapon(gunType::colt)), 0.0f, 0.01f);
}

TEST(GunManager, WithNoLoadTimeTheChangeEndsInTheFrameItStarts) {
    WeaponScene s;
    GunManager& m = s.AddManager(0.0f);
    s.Frame();
    m.ShowThisGun(3);
    EXPECT_FALSE(m.Changing);
    EXPECT_FALSE(s.slingshotObject->activeSelf());
    EXPECT_NEAR(AngleX(*s.slingshotObject), 90.0f, 0.01f);
    EXPECT_TRUE(s.weapon(gunType::ak47).activeSelf());
    EXPECT_NEAR(AngleX(s.weapon(gunType::ak47)), 0.0f, 0.01f);
}

TEST(GunManager, RequestsAndTheFireButtonDuringAChangeAreDropped) {
    WeaponScene s;
    GunManager& m = s.AddManager(0.2f);
    s.Frame();
    m.ShowThisGun(1);
    s.Frames(3);
    m.ShowThisGun(2);   // lost, not queued
    m.GunShot_Pressed();
    m.GunShot_Up();
    s.Seconds(1.0);
    EXPECT_FALSE(m.Changing);
    EXPECT_EQ(m.lastSelectedGun, 1);
    EXPECT_TRUE(s.weapon(gunType::colt).activeSelf());
    EXPECT_FALSE(s.weapon(gunType::shotgun).activeSelf());
    EXPECT_EQ(s.Ammo(gunType::colt), 10);

    // After the change the fire button works on the incoming weapon, and a new request goes.
    m.GunShot_Pressed();
    EXPECT_EQ(s.Ammo(gunType::colt), 9);
    m.ShowThisGun(2);
    EXPECT_TRUE(m.Changing);
}

TEST(GunManager, AutomaticFireGoesOnWhileLoweredAndStopsWhenPutAway) {
    WeaponScene s;
    GunManager& m = s.AddManager(0.0f);
    s.Frame();
    m.ShowThisGun(3);  // AK47 at once
    m.GuunList[3].LoadTime = 0.5f;
    m.GunShot_Pressed();
    s.Frames(2);
    m.ShowThisGun(1);  // lowering for 0.5 s
    m.GunShot_Up();    // ignored: the change runs
    s.Seconds(0.45);
    const int during = 30 - s.Ammo(gunType::ak47);
    EXPECT_GE(during, 4);  // a shot every 6 frames
    s.Seconds(1.0);
    EXPECT_FALSE(s.weapon(gunType::ak47).activeSelf());
    const int after = s.Ammo(gunType::ak47);
    s.Seconds(1.0);
    EXPECT_EQ(s.Ammo(gunType::ak47), after);
}

TEST(GunManager, FireButtonActsByTheWeaponObjectsTag) {
    WeaponScene s;
    GunManager& m = s.AddManager(0.0f);
    s.Seconds(0.5);  // past the single shots' delay counted from the start
    // Single-shot weapons fire on the press and ignore the release.
    m.ShowThisGun(2);
    m.GunShot_Pressed();
    m.GunShot_Up();
    EXPECT_EQ(s.Ammo(gunType::shotgun), 19);
    // Automatic weapons stop on the release.
    m.ShowThisGun(4);
    m.GunShot_Pressed();
    EXPECT_FALSE(s.gun(gunType::m4).StopRepeatShooting);
    m.GunShot_Up();
    EXPECT_TRUE(s.gun(gunType::m4).StopRepeatShooting);
    // An object with another tag does nothing.
    s.weapon(gunType::m4).SetTag("Untagged");
    s.Seconds(0.5);
    const int ammo = s.Ammo(gunType::m4);
    m.GunShot_Pressed();
    EXPECT_EQ(s.Ammo(gunType::m4), ammo);
}

TEST(GunManager, BuyingAWeaponDuringPlayResetsEveryWeaponsAmmunition) {
    WeaponScene s;
    GunManager& m = s.AddManager(0.0f);
    std::vector<GunRecord> guns = OwnedGuns();
    guns[4].state = gunState::readyForShop;
    LocalDB::GunsInfo(GunDocument(guns));
    s.Seconds(0.5);
    m.ShowThisGun(1);
    m.GunShot_Pressed();
    EXPECT_EQ(s.Ammo(gunType::colt), 9);
    LocalDB::PlayerCoin("600");
    EXPECT_TRUE(LocalDB::TryBuyThisGun(gunType::m4));
    EXPECT_EQ(s.Ammo(gunType::colt), 10);
    EXPECT_EQ(s.Ammo(gunType::m4), 40);
    EXPECT_EQ(LocalDB::PlayerCoin(), "0");
}
