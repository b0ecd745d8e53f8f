// What can be reported as brought down, and what each kind is worth.
#pragma once

enum class EntityType { none = -1, pigeon = 1, eagle = 2, seeGull = 3, awardTime = 4, awardBomb = 5, crow = 6 };

// Points a kill of this kind adds to the level score; 0 for kinds that are not birds.
inline int PointsFor(EntityType type) {
    switch (type) {
        case EntityType::pigeon: return 5;
        case EntityType::crow: return 10;
        case EntityType::seeGull: return 15;
        case EntityType::eagle: return 20;
        default: return 0;
    }
}
