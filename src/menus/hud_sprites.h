// Names of the pictures of the in-game display, the mission panel and the result panel; the
// desktop front end draws each name.
#pragma once

#include "state/gun_types.h"

inline constexpr const char* kSpriteHudChip = "HudChip";
inline constexpr const char* kSpriteSliderTrack = "SliderTrack";
inline constexpr const char* kSpriteIconClock = "IconClock";
inline constexpr const char* kSpriteIconScore = "IconScore";
inline constexpr const char* kSpriteIconCoin = "IconCoin";
inline constexpr const char* kSpriteMarkNone = "MarkNone";
inline constexpr const char* kSpriteWeaponSlot = "WeaponSlot";
inline constexpr const char* kSpriteLockLayer = "LockLayer";
inline constexpr const char* kSpriteLock = "Lock";

// The picture of a weapon: "WeaponTirkaman", "WeaponColt", "WeaponShotgun", "WeaponAk47",
// "WeaponM4"; "" for no weapon.
inline const char* WeaponSprite(gunType type) {
    switch (type) {
        case gunType::tirkaman: return "WeaponTirkaman";
        case gunType::colt: return "WeaponColt";
        case gunType::shotgun: return "WeaponShotgun";
        case gunType::ak47: return "WeaponAk47";
        case gunType::m4: return "WeaponM4";
        default: return "";
    }
}
