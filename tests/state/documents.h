// The two local documents as the first run writes them, built for the tests.
#pragma once

#include <string>
#include <vector>

#include "state/gun_types.h"

namespace state_tests {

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

// A weapon list like the scene's: slingshot owned, pistol for sale, the rest locked.
std::vector<GunRecord> SceneGuns();

// Level values by group: "-1", "0" or a score.
using LevelValues = std::vector<std::vector<std::string>>;
// The first-run values: "0" for group 0 level 0, "-1" everywhere else.
LevelValues FirstRunLevels();
// Every level of the group won with the given score.
void WinGroup(LevelValues& levels, int group, const std::string& score);
std::string LevelDocument(const LevelValues& levels);

// The exact first-run level document.
inline constexpr const char* kFirstRunLevelDocument =
    R"({"AllGroups":[["0","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1"],)"
    R"(["-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1"],)"
    R"(["-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1"],)"
    R"(["-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1","-1"]]})";

}  // namespace state_tests
