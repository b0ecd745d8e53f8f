// The level records authored for each of the sixty levels: time limit, kill targets, award
// boxes, and the bird and award kinds they name, with the names the content file uses for them.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "kinds/bird_table.h"
#include "state/gun_types.h"

enum class AwardBoxType { time = 0, explode = 1, score = 2 };

// How many birds of a kind must be brought down; 0 lists the kind without requiring it.
struct BirdClass {
    Birds BirdType = Birds::pigeon;
    int Count = 0;
};

// A weapon entry authored with a level (nothing reads these).
struct gun {
    gunType DefaultGun = gunType::none;
    int DefaultAmmu = 0;
};

struct LevelDefinder {
    int group = 0;
    int level = 0;
    float time = 0.0f;  // seconds, always a whole number
    std::vector<gun> lockGun;
    std::vector<AwardBoxType> defaultAwards;
    std::vector<BirdClass> targetBirds;
};

// The value's name ("pigeon", "time", ...), or "" for a number outside the enumeration.
std::string_view Name(Birds value);
std::string_view Name(AwardBoxType value);

// The value with exactly that name (case-sensitive); nullopt for any other text.
std::optional<Birds> BirdsFromName(std::string_view name);
std::optional<AwardBoxType> AwardBoxTypeFromName(std::string_view name);
