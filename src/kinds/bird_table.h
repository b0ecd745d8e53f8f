// The bird table: what the game knows of each kind of bird, one row per kind. The firearm, the
// bot, the in-game display and the mission and result panels, the level controller, the run
// summary, the level content, the birds' content, pools and spawner and the window all read it;
// a new kind is a row here (and its values in the enums below, and its rules' declaration), its
// content and its own rules file, which defines the rules the row names.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "state/local_db.h"

namespace engine {
class GameObject;
}

// How the birds' pools and spawner treat a kind (its component, its pool, its release); the
// birds folder defines the type and each kind's rules file defines its kind's rules.
struct BirdRules;
extern const BirdRules kPigeonRules;
extern const BirdRules kCrowRules;
extern const BirdRules kSeeGullRules;
extern const BirdRules kEagleRules;

// What can be reported as brought down.
enum class EntityType { none = -1, pigeon = 1, eagle = 2, seeGull = 3, awardTime = 4, awardBomb = 5, crow = 6 };
// The bird kinds a level's targets name.
enum class Birds { pigeon = 0, crow = 1, seagull = 2, eagle = 3 };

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
    const BirdRules* rules;

    std::string Target() const { return LocalDB::LevelCounter(targetKey); }
    void SetTarget(std::string_view value) const { LocalDB::LevelCounter(targetKey, value); }
    std::string Killed() const { return LocalDB::LevelCounter(killedKey); }
    void SetKilled(std::string_view value) const { LocalDB::LevelCounter(killedKey, value); }
};

// In the order every list of kinds shows them (display entries, summary, targets log).
inline constexpr std::array<BirdKind, 4> kBirdTable{{
    {EntityType::pigeon, Birds::pigeon, "pigeon", "Pigeon", "pigeon", 5, "Pigeon", "IconPigeon",
     "PegionTargetCount", "LevelTargetPigeons", "KilledPigeon", &kPigeonRules},
    {EntityType::crow, Birds::crow, "crow", "Crow", "crow", 10, "Crow", "IconCrow",
     "CrowTargetCount", "LevelTargetCrow", "KilledCrow", &kCrowRules},
    {EntityType::seeGull, Birds::seagull, "seagull", "Seagull", "SeeGull", 15, "Seagull", "IconSeagull",
     "SeeGullTargetCount", "LevelTargetSeagull", "KilledSeeGull", &kSeeGullRules},
    {EntityType::eagle, Birds::eagle, "eagle", "Eagle", "eagle", 20, "Eagle", "IconEagle",
     "EaglesTargetCount", "LevelTargetEagles", "KilledEagles", &kEagleRules},
}};

inline constexpr size_t kBirdKinds = kBirdTable.size();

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
