// The bird table: what the game knows of each kind of bird, one row per kind. The firearm, the
// bot, the in-game display and the mission panel, the level controller, the run summary, the
// level content and the window all read it; a new kind is a row here, its content and its own
// rules (and its model in the window).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "kinds/entity_type.h"
#include "state/local_db.h"

namespace engine {
class GameObject;
}

struct BirdKind {
    EntityType kind;
    Birds target;               // the kind as a level's targets name it
    const char* name;           // in the level content and the run summary: "pigeon"
    const char* title;          // display entries ("PigeonTarget") and the render kind: "Pigeon"
    const char* tag;            // the object tag of its birds
    int points;                 // added to the level score by a kill
    const char* icon;           // the display's and mission panel's picture
    const char* targetLabel;    // its line in the level controller's log
    // The level's counters in the store: the target, and the kills so far.
    std::string (*Target)();
    void (*SetTarget)(std::string_view);
    std::string (*Killed)();
    void (*SetKilled)(std::string_view);
};

// In the order every list of kinds shows them (display entries, summary, targets log).
inline const std::array<BirdKind, 4> kBirdTable{{
    {EntityType::pigeon, Birds::pigeon, "pigeon", "Pigeon", "pigeon", 5, "IconPigeon", "PegionTargetCount",
     &LocalDB::LevelTargetPigeons, &LocalDB::LevelTargetPigeons, &LocalDB::KilledPigeon, &LocalDB::KilledPigeon},
    {EntityType::crow, Birds::crow, "crow", "Crow", "crow", 10, "IconCrow", "CrowTargetCount",
     &LocalDB::LevelTargetCrow, &LocalDB::LevelTargetCrow, &LocalDB::KilledCrow, &LocalDB::KilledCrow},
    {EntityType::seeGull, Birds::seagull, "seagull", "Seagull", "SeeGull", 15, "IconSeagull", "SeeGullTargetCount",
     &LocalDB::LevelTargetSeagull, &LocalDB::LevelTargetSeagull, &LocalDB::KilledSeeGull, &LocalDB::KilledSeeGull},
    {EntityType::eagle, Birds::eagle, "eagle", "Eagle", "eagle", 20, "IconEagle", "EaglesTargetCount",
     &LocalDB::LevelTargetEagles, &LocalDB::LevelTargetEagles, &LocalDB::KilledEagles, &LocalDB::KilledEagles},
}};

inline constexpr size_t kBirdKinds = 4;

// The row of a kind, of a target kind, or of the object's tag; null when none.
const BirdKind* BirdOf(EntityType kind);
const BirdKind* BirdOf(Birds target);
const BirdKind* BirdTagged(const engine::GameObject& object);
// The row's place in the table.
size_t RowOf(const BirdKind& bird);

// What a round that hits a bird calls: each kind's own rules implement it.
class Shootable {
public:
    virtual ~Shootable() = default;
    virtual void Die() = 0;
};
