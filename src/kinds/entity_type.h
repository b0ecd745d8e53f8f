// What can be reported as brought down, and the bird kinds a level's targets name.
#pragma once

enum class EntityType { none = -1, pigeon = 1, eagle = 2, seeGull = 3, awardTime = 4, awardBomb = 5, crow = 6 };

enum class Birds { pigeon = 0, crow = 1, seagull = 2, eagle = 3 };

// Points a kill of this kind adds to the level score (the bird table's); 0 for kinds that are
// not birds.
int PointsFor(EntityType type);
