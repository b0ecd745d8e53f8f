// The pigeon's rules for its pool and the spawner: a flock bird with its own routine.
#include "birds/pigeon.h"

#include "birds/bird_rules.h"

const BirdRules kPigeonRules{
    EntityType::pigeon, "AllPigeonParents", "Pigeon", SetUpFlockBird<Pigeon>, AddFlockBird<Pigeon>,
    [](BirdsManager& spawner) { return spawner.MackAPigeon(); },
};
