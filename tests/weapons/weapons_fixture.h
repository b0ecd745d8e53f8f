// A level scene cut down to the weapons: a fresh store with a gun document, the main camera at
// the origin looking along +z, the sound player (its requests show in the log), a weapon
// manager with a slingshot and four firearms, and ways to place things in the line of fire.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/camera.h"
#include "platform/core/game_object.h"
#include "support/engine_fixture.h"
#include "support/gun_document.h"
#include "support/temp_store.h"
#include "state/gun_types.h"
#include "weapons/gun.h"
#include "weapons/gun_manager.h"
#include "weapons/stone.h"
#include "weapons/tir_kaman.h"

class AudioPlayer;

namespace weapons_testing {

using testing_support::GunDocument;
using testing_support::GunRecord;

// Every weapon owned, with prices: colt 100 (ammo 10), shotgun 250 (15), AK47 400 (20),
// M4 600 (25).
std::vector<GunRecord> OwnedGuns();

// Values of a firearm for a test; the recoil lasts a whole number of frames at 60 fps.
struct FirearmSetup {
    float delay = 0.2f;
    float back = 1.5f;   // with wince 0.045: 2 frames back
    float front = 0.75f; // and 4 frames forward: a shot every 6 frames when automatic
    float wince = 0.045f;
    bool repeat = false;
    int sound = 2;
    std::uint32_t mask = 1u;  // layer 0
};

class WeaponScene {
public:
    static constexpr float kStoneMass = 2.0f;
    static constexpr float kDeactiveTime = 1.0f;
    static constexpr float kDrawTime = 0.2f;
    static constexpr float kThrowTime = 0.15f;

    explicit WeaponScene(int stones = 3);

    engine::Scene& scene() { return *harness.engine().activeScene(); }
    void Frame() { harness.Frame(); }
    void Frames(int n) { harness.Frames(n); }
    void Seconds(double s) { harness.Seconds(s); }
    engine::LogCapture& log() { return harness.log(); }
    int Sounds(int number) { return log().Count("AudioPlayer.PlayThisSound: " + std::to_string(number)); }

    engine::GameObject& AddFirearm(gunType type, const char* tag, const FirearmSetup& setup);
    // The weapon manager over the slingshot and the four firearms, in gunType order, the
    // slingshot raised. Call once, after the firearms' setups if they differ from the default.
    GunManager& AddManager(float loadTime = 0.1f, float loadSpeed = 10.0f);

    Gun& gun(gunType type) { return *weapon(type).GetComponent<Gun>(); }
    engine::GameObject& weapon(gunType type);
    int Ammo(gunType type) const;

    // A bird or award box with a trigger volume at a point, on a layer. Adding a bird steps
    // one frame.
    engine::GameObject& AddPigeon(const engine::Vector3& at, int layer = 0, float radius = 0.5f);
    engine::GameObject& AddAward(const engine::Vector3& at, int layer = 0);

    testing_support::TempStore store;
    testing_support::EngineHarness harness;
    engine::GameObject* camera = nullptr;
    engine::GameObject* slingshotObject = nullptr;
    TirKaman* slingshot = nullptr;
    engine::GameObject* pool = nullptr;
    std::vector<stone*> stones;
    GunManager* manager = nullptr;

private:
    std::vector<engine::GameObject*> firearms_;
};

}  // namespace weapons_testing
