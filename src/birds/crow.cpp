// The crow's rules for its pool and the spawner: a flock bird with its own routine.
#include "birds/crow.h"

#include "birds/bird_rules.h"

const BirdRules kCrowRules{
    EntityType::crow, "AllCrowsParent", "Crow", SetUpFlockBird<Crow>, AddFlockBird<Crow>,
    [](BirdsManager& spawner) { return spawner.MackCrows(); },
};
