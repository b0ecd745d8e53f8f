// The two local documents as the first run writes them, built for the tests.
#pragma once

#include <string>
#include <vector>

#include "state/gun_types.h"
#include "support/gun_document.h"

namespace state_tests {

using testing_support::GunDocument;
using testing_support::GunRecord;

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
