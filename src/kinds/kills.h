// Kills: how whatever is brought down (a bird hit by a stone or a round) reports it. The level
// controller of the running level listens; with no level running, nobody does.
#pragma once

#include "kinds/bird_table.h"
#include "platform/core/event.h"

struct Kills {
    Kills() = delete;
    inline static engine::StaticEvent<EntityType> OnEntityKilled;
};
