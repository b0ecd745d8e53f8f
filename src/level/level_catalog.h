// The sixty authored levels (content/levels.json): four groups of fifteen level records, read
// and checked before anything starts.
//
// The file: {"groups": [[level, ... 15], ... 4]} where a level is
//   {"time": 60, "targetBirds": [{"BirdType": "pigeon", "Count": 3}],
//    "defaultAwards": ["time", "score"], "lockGun": [{"DefaultGun": "colt", "DefaultAmmu": 20}]}
// "lockGun" may be left out. A level's group and level numbers are its place in the file.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "level/level_definition.h"

struct LevelCatalog {
    static constexpr int kGroups = 4;
    static constexpr int kLevelsPerGroup = 15;
    // The countdown is kept as integer text, so a level lasts a whole number of seconds.
    static constexpr int kLongestTime = 3600;
    static constexpr int kMostBirds = 1000;

    // groups[g][l] is level l of group g; each group holds kLevelsPerGroup levels once loaded.
    std::array<std::vector<LevelDefinder>, kGroups> groups;
};

// Reads and checks the file. On a fault returns false with "<file>: <field>: <why>" in *error
// and leaves *catalog as it was. Rejected: a file that is not JSON, missing or ill-typed
// fields, other than 4 groups of 15 levels, a time that is not a whole number of seconds from
// 1 to kLongestTime, unknown bird, award or weapon names, a bird kind listed twice, a negative
// count, and a level without any positive target.
bool LoadLevelCatalog(const std::filesystem::path& file, LevelCatalog* catalog, std::string* error);
