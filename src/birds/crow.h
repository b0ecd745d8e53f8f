// Crow: the flock bird worth 10 points. Its targets fill a cube, and its capture is logged.
#pragma once

#include "birds/flock_bird.h"

enum class CrowState { none = 0, fly = 1, catched = 2, dead = 3 };

class Crow : public FlockBird<Crow, CrowState> {
public:
    static constexpr EntityType kKill = EntityType::crow;
    static constexpr bool kHalfHeightTargets = false;
    static constexpr bool kLogsCaptor = true;

    CrowState crowState = CrowState::none;

    CrowState& FlightState() { return crowState; }
};
