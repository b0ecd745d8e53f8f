// The bird table: what the game knows of each kind of bird, one row per kind. The firearm, the
// bot, the in-game display and the mission and result panels, the level controller, the run
// summary, the level content, the birds' content, pools and spawner and the window all read it;
// a new kind is a row here (with its values in the enums and its entry in the rules below), its
// content and its own rules file, which defines those rules.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "state/local_db.h"

namespace engine {
class GameObject;
}

// What can be reported as brought down.
enum class EntityType { none = -1, pigeon = 1, eagle = 2, seeGull = 3, awardTime = 4, awardBomb = 5, crow = 6 };
// The bird kinds a level's targets name.
enum class Birds { pigeon = 0, crow = 1, seagull = 2, eagle = 3 };
// How the spawner releases a kind, and so what its content holds under "spawn.<name>": a flock
// kind is kept filled up to its cap by the shared flock routine (with the offsets of its target
// box when `flockInBox`); a kind with its own routine (the eagle) has no flock numbers.
enum class BirdSpawn { ownRoutine, flock, flockInBox };

struct BirdKind {
    EntityType kind;
    Birds target;               // the kind as a level's targets name it
    const char* name;           // in the level content and the run summary: "pigeon"
    const char* title;          // display entries ("PigeonTarget") and pool members: "Pigeon"
    const char* tag;            // the object tag of its birds
    int points;                 // added to the level score by a kill
    const char* mesh;           // the render kind, which the window draws as its model
    const char* icon;           // the display's and mission panel's picture
    const char* targetLabel;    // its line in the level controller's log
    // The level's counters in the store: the target, and the kills so far.
    const char* targetKey;
    const char* killedKey;
    BirdSpawn spawn;

    bool Flock() const { return spawn != BirdSpawn::ownRoutine; }

    std::string Target() const { return LocalDB::LevelCounter(targetKey); }
    void SetTarget(std::string_view value) const { LocalDB::LevelCounter(targetKey, value); }
    std::string Killed() const { return LocalDB::LevelCounter(killedKey); }
    void SetKilled(std::string_view value) const { LocalDB::LevelCounter(killedKey, value); }
};

// In the order every list of kinds shows them (display entries, summary, targets log).
inline constexpr std::array<BirdKind, 4> kBirdTable{{
    {EntityType::pigeon, Birds::pigeon, "pigeon", "Pigeon", "pigeon", 5, "Pigeon", "IconPigeon",
     "PegionTargetCount", "LevelTargetPigeons", "KilledPigeon", BirdSpawn::flockInBox},
    {EntityType::crow, Birds::crow, "crow", "Crow", "crow", 10, "Crow", "IconCrow",
     "CrowTargetCount", "LevelTargetCrow", "KilledCrow", BirdSpawn::flockInBox},
    {EntityType::seeGull, Birds::seagull, "seagull", "Seagull", "SeeGull", 15, "Seagull", "IconSeagull",
     "SeeGullTargetCount", "LevelTargetSeagull", "KilledSeeGull", BirdSpawn::flock},
    {EntityType::eagle, Birds::eagle, "eagle", "Eagle", "eagle", 20, "Eagle", "IconEagle",
     "EaglesTargetCount", "LevelTargetEagles", "KilledEagles", BirdSpawn::ownRoutine},
}};

inline constexpr size_t kBirdKinds = kBirdTable.size();

// Each row's rules, in the table's order: its pool, its members and their component, and its
// release (`birds/bird_rules.h` defines the type, each kind's rules file its kind's rules). Kept
// beside the rows rather than in them, so that what reads only the rows (the content readers
// among them) links none of the birds' code; only the pools and the spawner read these.
struct BirdRules;
extern const BirdRules kPigeonRules;
extern const BirdRules kCrowRules;
extern const BirdRules kSeeGullRules;
extern const BirdRules kEagleRules;
inline constexpr std::array<const BirdRules*, kBirdKinds> kBirdRulesByRow{
    &kPigeonRules,
    &kCrowRules,
    &kSeeGullRules,
    &kEagleRules,
};
static_assert(std::ranges::find(kBirdRulesByRow, nullptr) == kBirdRulesByRow.end(), "every row of the bird table names its rules");

// The row of a kind, of a target kind, or of the object's tag; null when none.
const BirdKind* BirdOf(EntityType kind);
const BirdKind* BirdOf(Birds target);
const BirdKind* BirdTagged(const engine::GameObject& object);
// The row's place in the table.
size_t RowOf(const BirdKind& bird);
// Points a kill of this kind adds to the level score; 0 for kinds that are not birds.
int PointsFor(EntityType type);

// What a round that hits a bird calls: each kind's own rules implement it.
class Shootable {
public:
    virtual ~Shootable() = default;
    virtual void Die() = 0;
};
