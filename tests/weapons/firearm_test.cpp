// Firearms: the rate limit of single shots, automatic chains, the empty weapon, the recoil and
// what the shot's ray hits.
#include <gtest/gtest.h>

#include "platform/input/keyboard.h"
#include "state/local_db.h"
#include "weapons_fixture.h"

using namespace weapons_testing;
using engine::Vector3;

namespace {

// A weapon scene with one firearm ready to fire: a Colt for single shots or an AK47 for automatic
// fire. The same flag picks the weapon and the setup's repeat mode, so the two cannot disagree.
struct FirearmScene : WeaponScene {
    explicit FirearmScene(bool automatic, int ammo = 30) {
        FirearmSetup setup;
        setup.repeat = automatic;
        object = &AddFirearm(automatic ? gunType::ak47 : gunType::colt, automatic ? "Ak47" : "colt", setup);
        type = automatic ? gunType::ak47 : gunType::colt;
        // Cartridges are set in LocalDB as text, under the weapon's type, after the firearm is
        // added. With the default of 30, one shot leaves 29.
        LocalDB::SetGunAmmu(type, std::to_string(ammo));
        // The last shot counts from time 0: a single-shot weapon waits its delay from the start.
        Seconds(0.5);
    }
    // Looks the component up at each call and dereferences it unchecked, so it relies on
    // AddFirearm having put a Gun on the object.
    Gun& g() { return *object->GetComponent<Gun>(); }
    engine::GameObject* object = nullptr;
    gunType type = gunType::none;
};

}  // namespace

TEST(Gun, ASingleShotWeaponIgnoresPressesTooSoonWithoutMovingTheLastShot) {
    FirearmScene s(false);
    s.g().Shot();
    // timeToShot holds the moment of the last accepted shot. It is compared exactly below, because
    // an ignored press must not write to it at all.
    const float first = s.g().timeToShot;
    EXPECT_EQ(s.Ammo(s.type), 29);
    s.Seconds(0.1);
    s.g().Shot();  // 0.1 s after: ignored
    EXPECT_EQ(s.g().timeToShot, first);
    EXPECT_EQ(s.Ammo(s.type), 29);
    s.Seconds(0.11);  // 0.21 s after the first, though only 0.11 after the ignored press
    s.g().Shot();
    EXPECT_EQ(s.Ammo(s.type), 28);
    EXPECT_GT(s.g().timeToShot, first);
    // Sound 2 is the shot sound of these firearms. Three presses give two of them, so the ignored
    // press makes no shot sound.
    EXPECT_EQ(s.Sounds(2), 2);
}

TEST(Gun, ATapOnAnAutomaticWeaponFiresOnce) {
    FirearmScene s(true);
    s.g().Shot();
    s.Frame();
    // The release does not cut the recoil short; it keeps the chained shot from following. The
    // second that comes next leaves room for several more shots if the chain went on.
    s.g().StopShooting();  // released before the recoil ends
    s.Seconds(1.0);
    EXPECT_EQ(s.Ammo(s.type), 29);
}

TEST(Gun, HoldingAnAutomaticWeaponFiresEveryRecoilUntilRelease) {
    FirearmScene s(true);
    s.g().Shot();
    // The recoil takes 2 frames back and 4 forward; the chained shot comes in the frame after.
    s.Frames(5);
    EXPECT_EQ(s.Ammo(s.type), 29);
    s.Frame();
    EXPECT_EQ(s.Ammo(s.type), 28);
    // A cycle is 6 frames, so 48 frames bring eight more shots: 28 - 8 = 20.
    s.Frames(6 * 8);
    EXPECT_EQ(s.Ammo(s.type), 20);
    // Sets the flag directly, where the tap test goes through StopShooting(). No shot follows, so
    // the total stays at ten: one from the press and nine chained, matching the ten sounds below.
    s.g().StopRepeatShooting = true;
    s.Seconds(1.0);
    EXPECT_EQ(s.Ammo(s.type), 20);
    EXPECT_EQ(s.Sounds(2), 10);
    EXPECT_FALSE(s.g().GunFire->activeSelf());
}

// With one cartridge the press fires and leaves 0. The chain then tries again after the recoil,
// finds nothing and clicks. Exactly one click in a whole second shows that an empty try also ends
// the chain.
TEST(Gun, TheLastCartridgeFiresAndTheNextChainedShotClicksEmpty) {
    FirearmScene s(true, 1);
    s.g().Shot();
    s.Seconds(1.0);
    EXPECT_EQ(s.Ammo(s.type), 0);
    EXPECT_EQ(s.Sounds(2), 1);
    EXPECT_EQ(s.Sounds(Gun::kEmptySound), 1);
    EXPECT_FALSE(s.g().GunFire->activeSelf());
}

TEST(Gun, AnEmptyWeaponOnlyClicks) {
    FirearmScene s(false, 0);
    const Vector3 rest = s.object->transform().localPosition();
    // The bird stands in the line of fire, so a ray cast by an empty weapon would hit it.
    engine::GameObject& bird = s.AddPigeon({0, 0, 10});
    s.g().Shot();
    EXPECT_EQ(s.Sounds(Gun::kEmptySound), 1);
    EXPECT_EQ(s.Sounds(2), 0);
    EXPECT_FALSE(s.g().GunFire->activeSelf());
    EXPECT_TRUE(bird.activeSelf());
    // A frame passes before the position is compared, so a recoil started by the press would have
    // moved the weapon.
    s.Frame();
    EXPECT_EQ(s.object->transform().localPosition(), rest);
    EXPECT_EQ(s.Ammo(s.type), 0);
}

TEST(Gun, RecoilKicksBackAndReturnsWithTheFlashShownMeanwhile) {
    FirearmScene s(false);
    const Vector3 rest = s.object->transform().localPosition();
    s.g().Shot();
    EXPECT_TRUE(s.g().GunFire->activeSelf());
    // The first backward step is taken inside Shot() itself, before a frame has passed.
    EXPECT_LT(s.object->transform().localPosition().z, rest.z);
    s.Frame();
    // The second backward step completes the kick of 0.045. Four forward steps then bring the
    // weapon back to rest, and the flash goes out one frame later, the sixth after the shot.
    EXPECT_NEAR(s.object->transform().localPosition().z, rest.z - 0.045f, 1e-5f);
    s.Frames(4);
    EXPECT_NEAR(s.object->transform().localPosition().z, rest.z, 1e-5f);
    EXPECT_TRUE(s.g().GunFire->activeSelf());
    s.Frame();
    EXPECT_FALSE(s.g().GunFire->activeSelf());
}

TEST(Gun, OnlyTheNearestThingInTheLineOfFireIsHit) {
    FirearmScene s(false);
    engine::GameObject& bird = s.AddPigeon({0, 0, 20});
    engine::GameObject& box = s.AddAward({0, 0, 10});
    s.g().Shot();
    // The box at 10 shields the bird at 20. Once hit it is inactive and no longer stops the ray,
    // so the second shot reaches the bird.
    EXPECT_FALSE(box.activeSelf());
    EXPECT_TRUE(bird.activeSelf());
    EXPECT_TRUE(s.log().Contains("die " + box.name()));
    EXPECT_EQ(LocalDB::CurrentLevelScore(), "5");  // the score box's reward
    // Waits out the single-shot delay; without it the second press would be ignored and the bird
    // would survive for the wrong reason.
    s.Seconds(0.3);
    s.g().Shot();
    EXPECT_FALSE(bird.activeSelf());
    EXPECT_TRUE(s.log().Contains("die " + bird.name()));
}

TEST(Gun, ABirdOutsideTheShotsLayersCannotBeHit) {
    struct Case {
        int layer;
        bool hit;
    };
    for (Case c : {Case{0, true}, Case{8, false}}) {
        SCOPED_TRACE(c.layer);
        // A new scene for each case gives a full 30 cartridges and no bird left from the case
        // before.
        FirearmScene s(false);
        engine::GameObject& bird = s.AddPigeon({0, 0, 15}, c.layer);
        s.g().Shot();
        EXPECT_EQ(bird.activeSelf(), !c.hit);
        EXPECT_EQ(s.Ammo(s.type), 29);  // the cartridge is spent either way
    }
}

TEST(Gun, TheShotFollowsTheCamerasFacing) {
    FirearmScene s(false);
    engine::GameObject& bird = s.AddPigeon({10, 0, 0});
    s.g().Shot();
    EXPECT_TRUE(bird.activeSelf());
    // A turn of 90 degrees about the vertical axis swings the view from +z to +x, where the bird
    // stands at x = 10. The first shot, fired along +z, had to miss it.
    s.camera->transform().SetRotation(engine::rot::Euler(0, 90, 0));
    s.Seconds(0.3);
    s.g().Shot();
    EXPECT_FALSE(bird.activeSelf());
}

TEST(Gun, TheSpaceBarFiresTheWeaponInHand) {
    FirearmScene s(false);
    // The key is read during a frame, so the tap has no effect until Frame() runs.
    engine::Keyboard::Tap(engine::KeyCode::Space);
    s.Frame();
    EXPECT_EQ(s.Ammo(s.type), 29);
    s.object->SetActive(false);
    // The wait rules out the rate limit: after half a second, the inactive weapon is the only
    // reason left for no shot.
    s.Seconds(0.5);
    engine::Keyboard::Tap(engine::KeyCode::Space);
    s.Frame();
    EXPECT_EQ(s.Ammo(s.type), 29);
}
