// The authored values of the player's weapons (content/firearms.json): per weapon its place in
// the hand, the change timing and the ammunition each level play starts with; per firearm the
// shot values; and the slingshot's stone pool.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/math/vector.h"
#include "state/gun_types.h"

struct FirearmValues {
    float delayBetweenShots = 0.0f;
    float GunAnimaSpeed_Back = 1.0f;
    float GunAnimaSpeed_Front = 1.0f;
    float winceAmount = 0.0f;
    int SndIndex = 0;
    bool RepeatGun = false;
    std::uint32_t GunShotMask = 0;
    engine::Vector3 muzzle{0.0f, 0.0f, 0.0f};  // the muzzle flash, in the weapon's space
};

struct WeaponEntry {
    gunType type = gunType::none;
    std::string tag;
    engine::Vector3 position{0.0f, 0.0f, 0.0f};  // raised pose under the camera
    engine::Vector3 rotation{0.0f, 0.0f, 0.0f};  // Euler angles, degrees
    float LoadTime = 0.0f;
    float LoadSpeed = 0.0f;
    int Ammu = 0;
    FirearmValues firearm;  // unused for the slingshot
};

struct SlingshotValues {
    int stones = 0;
    engine::Vector3 StonePos{0.0f, 0.0f, 0.0f};  // the pouch, in the slingshot's space
    float stoneMass = 1.0f;
    float stoneRadius = 0.1f;
    float DeactiveTime = 1.0f;
    int stoneLayer = 0;
    // Seconds of the draw and of the throw; "throwEnd" comes at the end of the throw.
    float drawTime = 0.2f;
    float throwTime = 0.2f;
};

struct FirearmCatalog {
    // Indexed by gunType: slingshot, colt, shotgun, AK47, M4.
    std::array<WeaponEntry, 5> weapons;
    SlingshotValues slingshot;
};

// Reads and checks the file; false with the reason (file and field) in *error.
bool LoadFirearmCatalog(const std::filesystem::path& file, FirearmCatalog* catalog, std::string* error);
