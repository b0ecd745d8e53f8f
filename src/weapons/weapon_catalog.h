// The first-run weapon records and coin values (content/weapons.json): the entries of the gun
// inventory document a new installation starts with, its coin balance, and the coins one
// rewarded video pays.
//
// The file: {"DefaultCoinCount": "50", "rewardedVideoCoins": 20,
//            "InitGunList": [{"GunType": "tirkaman", "DefaultAmmu": 0, "DefaultState": "open",
//                             "price": 0, "unlockGroup": 0, "AmmoPrice": 0}, ...]}
// with each of the five weapons listed once, in the order of the document's entries.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "state/gun_types.h"

// One weapon as a new installation has it; copied into Initializer::InitialGunClass.
struct WeaponRecord {
    gunType GunType = gunType::tirkaman;
    int DefaultAmmu = 0;
    gunState DefaultState = gunState::locked;
    int price = 0;        // coins
    int unlockGroup = 0;  // the group (0 to 3) whose selection offers a locked weapon for sale
    int AmmoPrice = 0;    // coins for one ammunition purchase
};

struct WeaponCatalog {
    static constexpr int kMostCoins = 1000000;

    std::vector<WeaponRecord> InitGunList;
    std::string DefaultCoinCount = "0";  // integer text, as Initializer takes it
    int rewardedVideoCoins = 0;          // coins credited for one watched rewarded video
};

// Reads and checks the file. On a fault returns false with "<file>: <field>: <why>" in *error
// and leaves *catalog as it was. Rejected: a file that is not JSON, missing or ill-typed
// fields, unknown weapon or state names, a weapon missing or listed twice, an unlocking group
// outside 0 to 3, negative amounts, a DefaultCoinCount that is not non-negative integer text,
// and a rewarded video paying no coins.
bool LoadWeaponCatalog(const std::filesystem::path& file, WeaponCatalog* catalog, std::string* error);
