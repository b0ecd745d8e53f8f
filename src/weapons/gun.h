// Gun: a firearm of the level scene (shotgun, colt, AK47, M4). Each accepted shot spends one
// cartridge, plays the shot sound, shows the muzzle flash, plays a short recoil, and casts a ray
// from the main camera through the centre of the screen; the nearest bird or award box hit is
// brought down. Automatic weapons fire again at the end of each recoil until the fire button
// is released.
#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/math/vector.h"
#include "state/gun_types.h"

namespace engine {
class GameObject;
}

class Gun : public engine::Component {
public:
    static constexpr float kRange = 1000.0f;
    static constexpr int kEmptySound = 5;

    gunType MyGunType = gunType::none;
    float delayBetweenShots = 0.0f;     // seconds between accepted single shots
    float GunAnimaSpeed_Back = 1.0f;    // units per second of the recoil
    float GunAnimaSpeed_Front = 1.0f;   // units per second of the return
    float winceAmount = 0.0f;           // recoil distance towards -z
    int SndIndex = 0;
    engine::GameObject* GunFire = nullptr;  // the muzzle flash
    std::uint32_t GunShotMask = 0;      // layers the shot can hit
    bool RepeatGun = false;             // automatic weapon
    bool StopRepeatShooting = false;
    engine::Vector3 FirstPos{0.0f, 0.0f, 0.0f};
    float timeToShot = 0.0f;

    void OnEnable() override;
    void Update() override;

    // Fires once; a single-shot weapon ignores presses that come too soon after the last one.
    void Shot();
    void StopShooting() { StopRepeatShooting = true; }

    // Shots accepted and cartridges fired by this weapon, for the game's summary.
    int shotsFired() const { return shotsFired_; }

private:
    engine::Routine StartShooting();
    engine::Routine ShotHitAnim();
    void HitWhatTheCameraSees();

    bool firstEnableDone_ = false;
    int shotsFired_ = 0;
};
