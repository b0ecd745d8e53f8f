// The gun inventory document as the first run writes it, built independently of the game's own
// builder so that tests can compare against it.
#pragma once

#include <string>
#include <vector>

#include "state/gun_types.h"

namespace testing_support {

struct GunRecord {
    gunType type = gunType::none;
    int ammo = 0;
    gunState state = gunState::locked;
    int price = 0;
    int unlockGroup = 0;
    int ammoPrice = 0;
};

// {"AllGuns":[{"type":..,"defaultAmmo":..,"state":..,"price":..,"GunUnlockGroup":..,
// "newAmmoPrice":..},..]} in compact form, every value a JSON string.
std::string GunDocument(const std::vector<GunRecord>& records);

}  // namespace testing_support
