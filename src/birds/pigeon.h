// Pigeon: the flock bird worth 5 points. Its targets lie in a box half as high as it is wide.
#pragma once

#include "birds/flock_bird.h"

enum class PigeonState { none = 0, fly = 1, catched = 2, dead = 3 };

class Pigeon : public FlockBird<Pigeon, PigeonState> {
public:
    static constexpr EntityType kKill = EntityType::pigeon;
    static constexpr bool kHalfHeightTargets = true;
    static constexpr bool kLogsCaptor = false;

    PigeonState pigState = PigeonState::none;

    PigeonState& FlightState() { return pigState; }
};
